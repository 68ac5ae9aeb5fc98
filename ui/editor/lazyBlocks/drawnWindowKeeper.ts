import type { EditorState, PluginView } from "@tiptap/pm/state";
import type { EditorView } from "@tiptap/pm/view";
import { type BlockMeasurements, DEFAULT_TEXT_METRICS } from "./blockHeights";
import type { BlockPositions } from "./blockPositions";
import { UNDRAWN_BLOCK_CLASS } from "./blockViews";
import { type BlockRange, nextWindow } from "./blockWindow";
import { drawnWindowOf, lazyBlocksKey, redrawEveryBlock, setDrawnWindow } from "./lazyBlocksState";

// Keeps the drawn window over what is on screen. Once a frame at most (after scrolling, resizing or an
// update) it finds the visible top-level blocks, remembers the heights of the drawn ones, and moves the
// window when the view has come close to its edge.

export class DrawnWindowKeeper implements PluginView {
  private frame: number | null = null;
  private redrawQueued = false;
  private readonly undrawn: HTMLCollection;
  private readonly schedule = () => this.scheduleCheck();

  constructor(
    private readonly view: EditorView,
    private readonly positions: BlockPositions,
    private readonly measurements: BlockMeasurements,
  ) {
    this.undrawn = view.dom.getElementsByClassName(UNDRAWN_BLOCK_CLASS);
    if (typeof document === "undefined") return;
    document.addEventListener("scroll", this.schedule, { capture: true, passive: true });
    window.addEventListener("resize", this.schedule, { passive: true });
    this.scheduleCheck();
  }

  update(view: EditorView, previous: EditorState): void {
    if (view.state === previous) return;
    if (lazyBlocksKey.getState(view.state)?.inPart) this.scheduleCheck();
    else if (this.undrawn.length > 0) this.redrawLeftOverBoxes();
  }

  /**
   * A state drawn whole (another tab's) can find undrawn boxes of blocks equal to its own and keep
   * them, as ProseMirror reuses the view of an equal block. Before the next frame those are drawn.
   */
  private redrawLeftOverBoxes(): void {
    if (this.redrawQueued) return;
    this.redrawQueued = true;
    queueMicrotask(() => {
      this.redrawQueued = false;
      const { view } = this;
      if (view.isDestroyed || this.undrawn.length === 0 || lazyBlocksKey.getState(view.state)?.inPart) return;
      view.dispatch(redrawEveryBlock(view.state.tr));
    });
  }

  destroy(): void {
    if (typeof document === "undefined") return;
    document.removeEventListener("scroll", this.schedule, { capture: true });
    window.removeEventListener("resize", this.schedule);
    if (this.frame !== null) cancelAnimationFrame(this.frame);
  }

  private scheduleCheck(): void {
    if (this.frame !== null || typeof requestAnimationFrame !== "function") return;
    if (!lazyBlocksKey.getState(this.view.state)?.inPart) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = null;
      this.check();
    });
  }

  /** Measures and moves the window now (tests call this instead of waiting for a frame). */
  check(): void {
    const { view } = this;
    if (view.isDestroyed) return;
    const current = drawnWindowOf(this.positions, view.state);
    const blocks = view.dom.children;
    // A widget between blocks (the gap cursor) breaks the one-element-per-block order; try again later.
    if (!current || blocks.length !== view.state.doc.childCount) return;
    this.measure(current, blocks);
    const visible = visibleBlocks(view.dom, blocks);
    if (!visible) return;
    const next = nextWindow(current, visible, blocks.length);
    if (next.first !== current.first || next.last !== current.last) view.dispatch(setDrawnWindow(view.state.tr, next));
  }

  private measure(window: BlockRange, blocks: HTMLCollection): void {
    const { doc } = this.view.state;
    for (let index = window.first; index <= window.last; index += 1) {
      const element = blocks[index] as HTMLElement;
      if (element.classList.contains(UNDRAWN_BLOCK_CLASS)) continue;
      const next = blocks[index + 1] as HTMLElement | undefined;
      const height = next ? next.offsetTop - element.offsetTop : element.offsetHeight;
      this.measurements.rememberHeight(doc.child(index), height);
    }
    const width = this.view.dom.clientWidth;
    if (width > 0)
      this.measurements.setMetrics({ ...DEFAULT_TEXT_METRICS, charactersPerLine: Math.max(20, Math.floor(width / 8)) });
  }
}

/** The first and last top-level blocks that show in the editor's scroll container, if any do. */
export function visibleBlocks(root: HTMLElement, blocks: HTMLCollection): BlockRange | null {
  if (blocks.length === 0) return null;
  const rootBox = root.getBoundingClientRect();
  if (rootBox.height === 0) return null;
  const scroller = scrollContainerOf(root);
  const box = scroller ? scroller.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
  const top = Math.max(box.top, 0, rootBox.top);
  const bottom = Math.min(box.bottom, window.innerHeight, rootBox.bottom);
  if (bottom <= top) return null;
  const first = firstIndex(blocks, (element) => element.getBoundingClientRect().bottom > top);
  const afterLast = firstIndex(blocks, (element) => element.getBoundingClientRect().top >= bottom);
  const last = Math.max(first, afterLast - 1);
  return { first: Math.min(first, blocks.length - 1), last: Math.min(last, blocks.length - 1) };
}

/** The first index whose element passes `test` (elements pass from some index on), or the length. */
function firstIndex(blocks: HTMLCollection, test: (element: Element) => boolean): number {
  let low = 0;
  let high = blocks.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (test(blocks[middle])) high = middle;
    else low = middle + 1;
  }
  return low;
}

function scrollContainerOf(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    if (overflowY === "auto" || overflowY === "scroll") return parent;
  }
  return null;
}
