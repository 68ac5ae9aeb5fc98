import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { EditorState, PluginView } from "@tiptap/pm/state";
import type { EditorView } from "@tiptap/pm/view";
import { type BlockMeasurements, DEFAULT_TEXT_METRICS } from "./blockHeights";
import type { BlockPositions } from "./blockPositions";
import { DRAWN_SPEC_KEY, RUN_EDGE_SPEC_KEY, UNDRAWN_BLOCK_CLASS, type UndrawnBoxes } from "./blockViews";
import { type BlockRange, nextWindow } from "./blockWindow";
import { drawnWindowOf, lazyBlocksKey, redrawEveryBlock, setDrawnWindow } from "./lazyBlocksState";
import { type RunBox, UndrawnRunBoxes } from "./undrawnRuns";

// Keeps the drawn window over what is on screen. Once a frame at most (after scrolling, resizing or an
// update) it finds the visible top-level blocks, remembers the heights of the drawn ones, and moves the
// window when the view has come close to its edge. After every update it gives each run of undrawn
// blocks its height (see undrawnRuns.ts).

export class DrawnWindowKeeper implements PluginView {
  private frame: number | null = null;
  private redrawQueued = false;
  private redrawnFor: ProseMirrorNode | null = null;
  private readonly runBoxes: UndrawnRunBoxes;
  private readonly schedule = () => this.scheduleCheck();

  constructor(
    private readonly view: EditorView,
    private readonly positions: BlockPositions,
    private readonly measurements: BlockMeasurements,
    private readonly undrawn: UndrawnBoxes,
  ) {
    this.runBoxes = new UndrawnRunBoxes(measurements);
    this.layOutRuns();
    if (typeof document === "undefined") return;
    document.addEventListener("scroll", this.schedule, { capture: true, passive: true });
    window.addEventListener("resize", this.schedule, { passive: true });
    this.scheduleCheck();
  }

  update(view: EditorView, previous: EditorState): void {
    if (view.state === previous) return;
    if (lazyBlocksKey.getState(view.state)?.inPart) {
      this.layOutRuns();
      this.scheduleCheck();
    } else if (this.undrawn.count > 0) this.redrawLeftOverBoxes();
  }

  private layOutRuns(): void {
    const shown = this.shownBlocks();
    if (shown) this.runBoxes.layOut(this.view.state.doc, shown.boxOf, shown.drawn);
  }

  /**
   * The blocks that have a box in the page (the drawn ones and the edges of the runs between them), in
   * the order of the editor's elements; null while the two do not line up (a widget between blocks,
   * such as the gap cursor: the next update tries again).
   */
  private shownBlocks(): ShownBlocks | null {
    const { state, dom } = this.view;
    const lazy = lazyBlocksKey.getState(state);
    if (!lazy?.inPart) return null;
    const drawn: number[] = [];
    const shown: number[] = [];
    for (const decoration of lazy.decorations.find()) {
      const spec = decoration.spec as Record<string, unknown>;
      const isDrawn = spec[DRAWN_SPEC_KEY] === true;
      if (!isDrawn && spec[RUN_EDGE_SPEC_KEY] !== true) continue;
      const index = this.positions.indexAt(state.doc, decoration.from);
      shown.push(index);
      if (isDrawn) drawn.push(index);
    }
    if (dom.children.length !== shown.length) return null;
    shown.sort((a, b) => a - b);
    drawn.sort((a, b) => a - b);
    const blocks = dom.children;
    const boxOf = (index: number): Element | undefined => {
      const at = sortedIndexOf(shown, index);
      return at < 0 ? undefined : blocks[at];
    };
    return { drawn, boxOf };
  }

  /**
   * A state drawn whole (another tab's) can find undrawn boxes of blocks equal to its own and keep
   * them, as ProseMirror reuses the view of an equal block. Before the next frame those are drawn,
   * once per document: the count also holds the boxes of documents whose views the view keeps aside
   * (see ui/patches), which no redraw of this one removes.
   */
  private redrawLeftOverBoxes(): void {
    if (this.redrawQueued || this.redrawnFor === this.view.state.doc) return;
    this.redrawQueued = true;
    queueMicrotask(() => {
      this.redrawQueued = false;
      const { view } = this;
      if (view.isDestroyed || this.undrawn.count === 0 || lazyBlocksKey.getState(view.state)?.inPart) return;
      this.redrawnFor = view.state.doc;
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
    const shown = current && this.shownBlocks();
    if (!current || !shown) return;
    this.measure(current, shown.boxOf);
    const count = view.state.doc.childCount;
    const visible = visibleBlocks(view.dom, shown, this.runBoxes.runs(), count);
    if (!visible) return;
    const next = nextWindow(current, visible, count);
    if (next.first !== current.first || next.last !== current.last) view.dispatch(setDrawnWindow(view.state.tr, next));
  }

  private measure(window: BlockRange, boxOf: (index: number) => Element | undefined): void {
    const { doc } = this.view.state;
    for (let index = window.first; index <= window.last; index += 1) {
      const element = boxOf(index) as HTMLElement | undefined;
      if (!element || element.classList.contains(UNDRAWN_BLOCK_CLASS)) continue;
      // The block after a drawn one is drawn too, or the head of a run: it has a box.
      const next = boxOf(index + 1) as HTMLElement | undefined;
      const height = next ? next.offsetTop - element.offsetTop : element.offsetHeight;
      this.measurements.rememberHeight(doc.child(index), height);
    }
    const width = this.view.dom.clientWidth;
    if (width > 0)
      this.measurements.setMetrics({ ...DEFAULT_TEXT_METRICS, charactersPerLine: Math.max(20, Math.floor(width / 8)) });
  }
}

/** The blocks that have a box in the page: the drawn ones (sorted indices) and where each box is. */
export interface ShownBlocks {
  readonly drawn: readonly number[];
  boxOf(index: number): Element | undefined;
}

/**
 * The first and last of the `count` top-level blocks that show in the editor's scroll container, if
 * any do. A run of undrawn blocks shows as its head's box, its blocks stacked in it as laid out.
 */
export function visibleBlocks(
  root: HTMLElement,
  shown: ShownBlocks,
  runs: readonly RunBox[],
  count: number,
): BlockRange | null {
  if (count === 0) return null;
  const rootBox = root.getBoundingClientRect();
  if (rootBox.height === 0) return null;
  const scroller = scrollContainerOf(root);
  const box = scroller ? scroller.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
  const top = Math.max(box.top, 0, rootBox.top);
  const bottom = Math.min(box.bottom, window.innerHeight, rootBox.bottom);
  if (bottom <= top) return null;
  const items = shownItems(shown, runs);
  if (!items) return null;
  const first = firstIndex(items, count, (edges) => edges.bottom > top);
  const afterLast = firstIndex(items, count, (edges) => edges.top >= bottom);
  const last = Math.max(first, afterLast - 1);
  return { first: Math.min(first, count - 1), last: Math.min(last, count - 1) };
}

/** What shows of the blocks, in order: each block outside the runs, and each run as one box. */
interface ShownItem extends BlockRange {
  readonly element: Element;
  /** A run's block tops below its box's top (see RunBox); null for a drawn block. */
  readonly tops: Float64Array | null;
}

interface Edges {
  readonly top: number;
  readonly bottom: number;
}

/** The drawn blocks and the runs, in order; null when a drawn block has no box (not laid out yet). */
function shownItems(shown: ShownBlocks, runs: readonly RunBox[]): ShownItem[] | null {
  const items: ShownItem[] = [];
  for (const index of shown.drawn) {
    const element = shown.boxOf(index);
    if (!element) return null;
    items.push({ first: index, last: index, element, tops: null });
  }
  for (const run of runs) items.push({ first: run.first, last: run.last, element: run.head, tops: run.tops });
  return items.sort((a, b) => a.first - b.first);
}

/**
 * The first block whose edges pass `test` (blocks pass from some index on), or `count`: a binary
 * search over the shown boxes, then one over the blocks of the run where the answer falls, if it does.
 */
function firstIndex(items: readonly ShownItem[], count: number, test: (edges: Edges) => boolean): number {
  let low = 0;
  let high = items.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (test(items[middle].element.getBoundingClientRect())) high = middle;
    else low = middle + 1;
  }
  const before = items[low - 1];
  if (before?.tops) {
    const found = firstInRun(before, before.tops, test);
    if (found !== null) return found;
  }
  if (low === items.length) return count;
  const item = items[low];
  return item.tops ? (firstInRun(item, item.tops, test) ?? item.last) : item.first;
}

/** The first block of a run whose edges, stacked from the head's top, pass `test`; null if none. */
function firstInRun(run: ShownItem, tops: Float64Array, test: (edges: Edges) => boolean): number | null {
  const { top } = run.element.getBoundingClientRect();
  const length = run.last - run.first + 1;
  const edges = (i: number) => ({ top: top + tops[i], bottom: top + tops[i + 1] });
  if (!test(edges(length - 1))) return null;
  let low = 0;
  let high = length - 1;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (test(edges(middle))) high = middle;
    else low = middle + 1;
  }
  return run.first + low;
}

function scrollContainerOf(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    if (overflowY === "auto" || overflowY === "scroll") return parent;
  }
  return null;
}

/** Where `value` is in the sorted `values`, or -1. */
function sortedIndexOf(values: readonly number[], value: number): number {
  let low = 0;
  let high = values.length - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (values[middle] === value) return middle;
    if (values[middle] < value) low = middle + 1;
    else high = middle - 1;
  }
  return -1;
}
