import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { DecorationSet } from "@tiptap/pm/view";
import { type EditorState, PluginKey, type Transaction } from "@tiptap/pm/state";
import type { BlockPositions } from "./blockPositions";
import type { BlockRange } from "./blockWindow";

export interface LazyBlocksState {
  readonly inPart: boolean;
  /** The window as a document range over whole top-level blocks; null when all is drawn. */
  readonly window: { readonly from: number; readonly to: number } | null;
  readonly decorations: DecorationSet;
}

export const lazyBlocksKey = new PluginKey<LazyBlocksState>("lazyBlocks");

/** Moves the window to these top-level blocks (indices in the transaction's document). */
export function setDrawnWindow(tr: Transaction, window: BlockRange): Transaction {
  return tr.setMeta(lazyBlocksKey, window).setMeta("addToHistory", false);
}

const REDRAW_EVERY_BLOCK = "redrawEveryBlock";

/** Asks for every block to be drawn again (boxes left over in a document drawn whole). */
export function redrawEveryBlock(tr: Transaction): Transaction {
  return tr.setMeta(lazyBlocksKey, REDRAW_EVERY_BLOCK).setMeta("addToHistory", false);
}

export function asksToRedrawEveryBlock(tr: Transaction): boolean {
  return tr.getMeta(lazyBlocksKey) === REDRAW_EVERY_BLOCK;
}

/** The top-level blocks a document range over whole blocks covers. */
export function blocksBetween(positions: BlockPositions, doc: ProseMirrorNode, from: number, to: number): BlockRange {
  return { first: positions.indexAt(doc, from), last: positions.indexAt(doc, to - 1) };
}

/** The window as block indices, or null when the whole document is drawn. */
export function drawnWindowOf(positions: BlockPositions, state: EditorState): BlockRange | null {
  const window = lazyBlocksKey.getState(state)?.window;
  return window ? blocksBetween(positions, state.doc, window.from, window.to) : null;
}
