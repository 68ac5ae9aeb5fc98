import type { Schema } from "@tiptap/pm/model";
import { type EditorState, Plugin, Selection, TextSelection, type Transaction } from "@tiptap/pm/state";
import { ReplaceStep } from "@tiptap/pm/transform";
import { type Decoration, DecorationSet, type EditorView, type NodeViewConstructor } from "@tiptap/pm/view";
import { type BlockMeasurements, createBlockMeasurements } from "./blockHeights";
import { type BlockPositions, createBlockPositions } from "./blockPositions";
import {
  DRAWN_SPEC_KEY,
  DrawnBlockView,
  type DrawnViewFactory,
  drawnMark,
  isMarkedDrawn,
  isMarkedRunEdge,
  RUN_EDGE_SPEC_KEY,
  runEdgeMark,
  staysDrawn,
  UndrawnBoxes,
} from "./blockViews";
import { type BlockRange, drawsInPart, initialWindow, MAX_WINDOW_BLOCKS } from "./blockWindow";
import { DrawnWindowKeeper } from "./drawnWindowKeeper";
import { undrawnRuns } from "./undrawnRuns";
import {
  asksToRedrawEveryBlock,
  blocksBetween,
  drawnWindowOf,
  type LazyBlocksState,
  lazyBlocksKey,
} from "./lazyBlocksState";

// A document with many top-level blocks is drawn in part: the blocks near the view (the window) and the
// blocks holding the selection are drawn as usual; every other top-level block is an empty box of about
// its height. Node decorations mark the drawn blocks, so moving the window redraws only the blocks that
// enter or leave it. The document itself, and everything read from it (saving, copying, searching),
// is untouched.

const ALL_DRAWN: LazyBlocksState = { inPart: false, window: null, decorations: DecorationSet.empty };

/** What the plug-in keeps for its editor: block positions per document and measured heights. */
export interface LazyBlocksMemory {
  readonly positions: BlockPositions;
  readonly measurements: BlockMeasurements;
}

/**
 * The plug-in that draws long documents in part; `memory` is its own unless one is given. Block types
 * with a view of their own give it in `drawnViews`; the plug-in makes it wherever the block is drawn.
 */
export function createLazyBlocksPlugin(
  schema: Schema,
  memory: LazyBlocksMemory = { positions: createBlockPositions(), measurements: createBlockMeasurements() },
  drawnViews: Readonly<Record<string, DrawnViewFactory>> = {},
): Plugin<LazyBlocksState> {
  const { positions, measurements } = memory;
  // Per view, as a state (and so this plug-in) may be shown by more than one.
  const undrawnBoxes = new WeakMap<EditorView, UndrawnBoxes>();
  const boxesOf = (view: EditorView): UndrawnBoxes => {
    let boxes = undrawnBoxes.get(view);
    if (!boxes) {
      boxes = new UndrawnBoxes(() => lazyBlocksKey.getState(view.state)?.inPart === true);
      undrawnBoxes.set(view, boxes);
    }
    return boxes;
  };
  return new Plugin<LazyBlocksState>({
    key: lazyBlocksKey,
    state: {
      init: (_config, state) =>
        drawsInPart(state.doc.childCount, false) ? stateFor(positions, state, null, null) : ALL_DRAWN,
      apply: (tr, previous, _oldState, state) => nextState(positions, tr, previous, state),
    },
    props: {
      decorations: (state) => lazyBlocksKey.getState(state)?.decorations ?? DecorationSet.empty,
      nodeViews: blockViewConstructors(schema, memory, drawnViews, boxesOf),
      handleKeyDown: (view, event) => {
        if (!lazyBlocksKey.getState(view.state)?.inPart) return false;
        const selection = documentEndSelection(view.state, event);
        if (!selection) return false;
        view.dispatch(view.state.tr.setSelection(selection).scrollIntoView());
        return true;
      },
    },
    view: (view) => new DrawnWindowKeeper(view, positions, measurements, boxesOf(view)),
  });
}

function nextState(
  positions: BlockPositions,
  tr: Transaction,
  previous: LazyBlocksState,
  state: EditorState,
): LazyBlocksState {
  positions.follow(tr);
  const fresh = replacesEverything(tr);
  const inPart = tr.docChanged ? drawsInPart(state.doc.childCount, previous.inPart && !fresh) : previous.inPart;
  if (!inPart) {
    if (previous.inPart || asksToRedrawEveryBlock(tr)) return everyBlockMarkedDrawn(state);
    return previous.decorations === DecorationSet.empty ? previous : ALL_DRAWN;
  }
  if (!previous.window || fresh) return stateFor(positions, state, null, null);
  const requested = asksToRedrawEveryBlock(tr) ? undefined : (tr.getMeta(lazyBlocksKey) as BlockRange | undefined);
  if (requested) return stateFor(positions, state, requested, previous.decorations);
  if (!tr.docChanged) {
    return selectionBlocksDrawn(positions, previous, state)
      ? previous
      : stateFor(positions, state, drawnWindowOf(positions, state), previous.decorations);
  }
  const from = tr.mapping.map(previous.window.from, 1);
  const to = tr.mapping.map(previous.window.to, -1);
  const window = to > from ? blocksBetween(positions, state.doc, from, to) : null;
  return stateFor(positions, state, window, previous.decorations.map(tr.mapping, state.doc));
}

/** A transaction that puts a new document in place of the old one (loading a document). */
function replacesEverything(tr: Transaction): boolean {
  const [step] = tr.steps;
  if (tr.steps.length !== 1 || !(step instanceof ReplaceStep)) return false;
  return step.from === 0 && step.to === tr.before.content.size;
}

/**
 * Undrawn blocks that stay in the document keep their boxes unless something about them changes, so
 * leaving the drawing in part marks every block once: each box is asked to update and is drawn again.
 */
function everyBlockMarkedDrawn(state: EditorState): LazyBlocksState {
  const decorations: Decoration[] = [];
  state.doc.forEach((block, offset) => {
    decorations.push(drawnMark(offset, offset + block.nodeSize));
  });
  return { inPart: false, window: null, decorations: DecorationSet.create(state.doc, decorations) };
}

/**
 * Ctrl+Home and Ctrl+End (with Shift, extending the selection). The browser would move the caret to
 * the first or last element of the page, which in a document drawn in part is usually an undrawn box.
 */
function documentEndSelection(state: EditorState, event: KeyboardEvent): Selection | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || (event.key !== "Home" && event.key !== "End")) return null;
  const target = event.key === "Home" ? Selection.atStart(state.doc) : Selection.atEnd(state.doc);
  return event.shiftKey ? TextSelection.between(state.selection.$anchor, target.$head) : target;
}

function selectionBlocks(positions: BlockPositions, state: EditorState): number[] {
  const { from, to } = state.selection;
  const first = positions.indexAt(state.doc, from);
  const last = positions.indexAt(state.doc, to);
  return first === last ? [first] : [first, last];
}

function selectionBlocksDrawn(positions: BlockPositions, current: LazyBlocksState, state: EditorState): boolean {
  return selectionBlocks(positions, state).every((index) => {
    const span = positions.span(state.doc, index, index);
    return current.decorations
      .find(span.from, span.to, isDrawnSpec)
      .some((d) => d.from === span.from && d.to === span.to);
  });
}

function isDrawnSpec(spec: Record<string, unknown>): boolean {
  return spec[DRAWN_SPEC_KEY] === true;
}

/**
 * The state drawing `window` (or a first window from the selection on) and the selection's blocks.
 * `reuse`, the previous decorations mapped to this document, is kept when it already marks exactly
 * these blocks, so typing inside the window builds no new decorations.
 */
function stateFor(
  positions: BlockPositions,
  state: EditorState,
  window: BlockRange | null,
  reuse: DecorationSet | null,
): LazyBlocksState {
  const { doc } = state;
  const selected = selectionBlocks(positions, state);
  let range = window ?? initialWindow(selected[0], doc.childCount);
  if (range.last - range.first + 1 > MAX_WINDOW_BLOCKS) range = initialWindow(selected[0], doc.childCount);
  const indices: number[] = [];
  for (const index of selected) if (index < range.first) indices.push(index);
  for (let index = range.first; index <= range.last; index += 1) indices.push(index);
  for (const index of selected) if (index > range.last && !indices.includes(index)) indices.push(index);
  const marks: BlockMark[] = indices.map((index) => ({ ...positions.span(doc, index, index), drawn: true }));
  // The first and last block of each run of undrawn blocks keep their boxes in the page.
  for (const run of undrawnRuns(indices, doc.childCount)) {
    marks.push({ ...positions.span(doc, run.first, run.first), drawn: false });
    if (run.last > run.first) marks.push({ ...positions.span(doc, run.last, run.last), drawn: false });
  }
  marks.sort((a, b) => a.from - b.from);
  const windowSpan = positions.span(doc, range.first, range.last);
  if (reuse && marksExactly(reuse, marks)) return { inPart: true, window: windowSpan, decorations: reuse };
  const decorations = DecorationSet.create(
    doc,
    marks.map(({ from, to, drawn }) => (drawn ? drawnMark(from, to) : runEdgeMark(from, to))),
  );
  return { inPart: true, window: windowSpan, decorations };
}

/** A top-level block the decorations mark: drawn, or the first or last of a run of undrawn ones. */
interface BlockMark {
  readonly from: number;
  readonly to: number;
  readonly drawn: boolean;
}

function marksExactly(decorations: DecorationSet, marks: readonly BlockMark[]): boolean {
  const marked = decorations.find(undefined, undefined, isBlockMarkSpec).sort((a, b) => a.from - b.from);
  return (
    marked.length === marks.length &&
    marked.every((d, i) => d.from === marks[i].from && d.to === marks[i].to && isDrawnSpec(d.spec) === marks[i].drawn)
  );
}

function isBlockMarkSpec(spec: Record<string, unknown>): boolean {
  return spec[DRAWN_SPEC_KEY] === true || spec[RUN_EDGE_SPEC_KEY] === true;
}

/**
 * Node views for every block type. Every top-level block is either drawn (marked drawn, or the
 * document is drawn whole) or an undrawn box; a drawn view gives itself up once its block should be a
 * box, which ProseMirror's own views, reused for any block of the same type, would not. Blocks inside
 * drawn blocks are ProseMirror's own, or their type's own view from `drawnViews`.
 */
function blockViewConstructors(
  schema: Schema,
  memory: LazyBlocksMemory,
  drawnViews: Readonly<Record<string, DrawnViewFactory>>,
  boxesOf: (view: EditorView) => UndrawnBoxes,
): Record<string, NodeViewConstructor> {
  const constructors: Record<string, NodeViewConstructor> = {};
  for (const type of Object.values(schema.nodes)) {
    if (!type.isBlock || type.name === schema.topNodeType.name) continue;
    const ownView = drawnViews[type.name] as DrawnViewFactory | undefined;
    constructors[type.name] = ((node, view, getPos, decorations) => {
      const inPart = () => lazyBlocksKey.getState(view.state)?.inPart === true;
      const drawn = (drawsInPart: () => boolean) =>
        ownView
          ? ownView(node, view, getPos, (next) => staysDrawn(drawsInPart, next))
          : new DrawnBlockView(node, drawsInPart);
      if (isMarkedDrawn(decorations)) return drawn(inPart);
      const pos = getPos();
      if (pos === undefined || !memory.positions.isBlockStart(view.state.doc, pos)) {
        // Blocks inside others are drawn as usual, by their own view if they have one; code ones
        // through the drawn view, which turns spell checking off for them.
        if (ownView || node.type.spec.code) return drawn(() => false);
        return null;
      }
      if (!inPart()) return drawn(inPart);
      return boxesOf(view).viewFor(isMarkedRunEdge(decorations));
    }) as NodeViewConstructor;
  }
  return constructors;
}
