import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { type EditorState, Plugin, PluginKey, type Transaction } from "@tiptap/pm/state";
import { Decoration, DecorationSet, type EditorView } from "@tiptap/pm/view";
import { changedRanges } from "../changedRanges";
import { type CodeToken, tokenizeCode } from "./tokenizeCode";

// The colours of code: every code block's text tokenized by its language, each token an inline
// decoration with the token's class (overlapping tokens give the text all their classes). The
// decorations live in the plug-in's state and follow each transaction: only the code blocks a step
// touched are tokenized again, so typing costs the block typed in, not the document. A long block is
// tokenized after a short pause instead, its old colours moving with the text meanwhile, and only the
// part of it around the caret is coloured (a span per token over a megabyte of code made the page
// take seconds to draw it and tens of milliseconds to lay it out after each keystroke); the colours
// follow the caret through the block. A long document colours the code blocks from the caret on at
// once and the rest a slice of blocks at a time, with the page free between slices: a state made for a
// long document would otherwise walk and tokenize all of it before the document shows.

/** The plug-in's key, for tests that read its decorations. */
export const codeHighlightingKey = new PluginKey<CodeHighlighting>("codeHighlighting");

/** Blocks with more text than this are tokenized after a pause in typing, and coloured near the caret only. */
export const DEFERRED_BLOCK_CHARS = 50_000;
/** The pause after which a long block's colours are brought up to date. */
export const DEFERRED_DELAY_MS = 300;
/** How much of a long block around the caret is coloured, on each side. */
const COLOURED_AROUND_CARET = 10_000;
/**
 * A state of a document with more top-level blocks than this colours the blocks from the caret's on
 * at once, as many as the view draws around it and some, and the rest later, this many top-level
 * blocks a slice.
 */
export const COLOURED_AT_ONCE = 2000;
const COLOURED_FIRST = 200;
/** The meta of a transaction that colours the next slice of blocks left for later. */
const NEXT_SLICE = "nextSlice";

interface CodeHighlighting {
  decorations: DecorationSet;
  /** Where the long blocks start whose colours are out of date. */
  stale: readonly number[];
  /** The long block holding the caret and the offset in its text its colours are centred on. */
  centre: { pos: number; offset: number } | null;
  /** The parts of the document whose code blocks are left for later slices, in the order they are coloured. */
  later: readonly (readonly [number, number])[];
}

type Tokenize = typeof tokenizeCode;

/** How the plug-in works; tests choose a counting tokenizer and a short length for long blocks. */
export interface CodeHighlightingOptions {
  tokenize?: Tokenize;
  /** Blocks with more text than this wait for a pause in typing, and are coloured near the caret only. */
  deferAbove?: number;
}

const isCodeBlock = (node: ProseMirrorNode) => node.type.name === "codeBlock";

/** The decorations of a block's tokens (given from the block's start), those near `offset` only when the block is long. */
function tokenDecorations(tokens: readonly CodeToken[], pos: number, long: boolean, offset: number): Decoration[] {
  const from = long ? offset - COLOURED_AROUND_CARET : -Infinity;
  const to = long ? offset + COLOURED_AROUND_CARET : Infinity;
  const found: Decoration[] = [];
  for (const token of tokens) {
    if (token.to > from && token.from < to) {
      found.push(Decoration.inline(pos + 1 + token.from, pos + 1 + token.to, { class: token.className }));
    }
  }
  return found;
}

/** Calls `visit` for each code block between `from` and `to`, without walking into other text blocks. */
function codeBlocksBetween(
  doc: ProseMirrorNode,
  from: number,
  to: number,
  visit: (block: ProseMirrorNode, pos: number) => void,
): void {
  doc.nodesBetween(from, to, (node, pos) => {
    if (isCodeBlock(node)) {
      visit(node, pos);
      return false;
    }
    return !node.isTextblock;
  });
}

/** The position after `count` top-level blocks from the one starting at `from` (or the document's end). */
function afterBlocks(doc: ProseMirrorNode, from: number, count: number): number {
  let pos = 0;
  let index = 0;
  for (; index < doc.childCount && pos < from; index += 1) pos += doc.child(index).nodeSize;
  for (const end = Math.min(doc.childCount, index + count); index < end; index += 1) pos += doc.child(index).nodeSize;
  return pos;
}

/** The ranges without the part from `from` to `to`. */
function withoutSpan(
  ranges: readonly (readonly [number, number])[],
  from: number,
  to: number,
): readonly (readonly [number, number])[] {
  if (!ranges.some(([a, b]) => from < b && to > a)) return ranges;
  return ranges.flatMap(([a, b]): (readonly [number, number])[] => {
    if (to <= a || from >= b) return [[a, b]];
    return [...(from > a ? [[a, from] as const] : []), ...(to < b ? [[to, b] as const] : [])];
  });
}

/** Where the selection's head is in a code block's text, when it is in one. */
function caretInCodeBlock(state: { selection: Transaction["selection"] }): { pos: number; offset: number } | null {
  const $head = state.selection.$head;
  return isCodeBlock($head.parent) ? { pos: $head.before(), offset: $head.parentOffset } : null;
}

/** The plug-in's state rules, with the tokens of each block kept while the block lives. */
function highlightingRules(tokenize: Tokenize, deferAbove: number) {
  const tokensOf = new WeakMap<ProseMirrorNode, CodeToken[]>();
  const tokens = (block: ProseMirrorNode): CodeToken[] => {
    let found = tokensOf.get(block);
    if (!found) {
      found = block.content.size === 0 ? [] : tokenize(block.attrs.language as string | null, block.textContent, 0);
      tokensOf.set(block, found);
    }
    return found;
  };
  const isLong = (block: ProseMirrorNode) => block.content.size > deferAbove;
  const decorationsOf = (block: ProseMirrorNode, pos: number, caret: { pos: number; offset: number } | null) =>
    tokenDecorations(tokens(block), pos, isLong(block), caret?.pos === pos ? caret.offset : 0);

  function initial(state: EditorState): CodeHighlighting {
    const { doc } = state;
    const caret = caretInCodeBlock(state);
    let from = 0;
    let to = doc.content.size;
    const later: [number, number][] = [];
    if (doc.childCount > COLOURED_AT_ONCE) {
      const $head = doc.resolve(state.selection.head);
      from = $head.depth > 0 ? $head.before(1) : $head.pos;
      to = afterBlocks(doc, from, COLOURED_FIRST);
      if (to < doc.content.size) later.push([to, doc.content.size]);
      if (from > 0) later.push([0, from]);
    }
    const found: Decoration[] = [];
    codeBlocksBetween(doc, from, to, (block, pos) => found.push(...decorationsOf(block, pos, caret)));
    const centre = caret && isLong(doc.nodeAt(caret.pos)!) ? caret : null;
    return { decorations: DecorationSet.create(doc, found), stale: [], centre, later };
  }

  function next(tr: Transaction, previous: CodeHighlighting, state: EditorState): CodeHighlighting {
    const caughtUp = tr.getMeta(codeHighlightingKey) === true;
    const slice = tr.getMeta(codeHighlightingKey) === NEXT_SLICE && previous.later.length > 0;
    const caret = caretInCodeBlock(tr);
    const caretBlock = caret ? tr.doc.nodeAt(caret.pos) : null;
    const previousCentre = previous.centre && {
      pos: tr.mapping.map(previous.centre.pos, 1),
      offset: previous.centre.offset,
    };
    // The caret went far enough through a long block for its colours to follow.
    const recentre =
      caret !== null &&
      caretBlock !== null &&
      isLong(caretBlock) &&
      (previousCentre?.pos !== caret.pos || Math.abs(previousCentre.offset - caret.offset) > COLOURED_AROUND_CARET / 2);
    if (!tr.docChanged && !caughtUp && !recentre && !slice) return previous;
    const ranges = changedRanges([tr]);
    if (ranges === null) return initial(state);
    let decorations = previous.decorations.map(tr.mapping, tr.doc);
    const size = tr.doc.content.size;
    const redo = new Map<number, ProseMirrorNode>();
    for (const [from, to] of ranges) {
      codeBlocksBetween(tr.doc, Math.min(from, size), Math.min(to, size), (block, pos) => redo.set(pos, block));
    }
    let later = previous.later;
    if (tr.docChanged) {
      later = later
        .map(([from, to]) => [tr.mapping.map(from, 1), tr.mapping.map(to, -1)] as const)
        .filter(([from, to]) => to > from);
    }
    // Blocks coloured now for an edit are no longer left for later; what is left was never coloured.
    for (const [pos, block] of redo) later = withoutSpan(later, pos, pos + block.nodeSize);
    const unseen = new Set<number>();
    if (slice && later.length > 0) {
      const [[from, to], ...rest] = later;
      const end = afterBlocks(tr.doc, from, COLOURED_AT_ONCE);
      codeBlocksBetween(tr.doc, from, Math.min(end, to), (block, pos) => {
        redo.set(pos, block);
        unseen.add(pos);
      });
      later = end < to ? [[end, to], ...rest] : rest;
    }
    const waiting = new Set<number>();
    for (const before of previous.stale) {
      const pos = tr.mapping.map(before, 1);
      const block = tr.doc.nodeAt(pos);
      if (block && isCodeBlock(block)) {
        if (caughtUp) redo.set(pos, block);
        else waiting.add(pos);
      }
    }
    let centre = previousCentre;
    if (recentre) {
      redo.set(caret.pos, caretBlock);
      centre = caret;
    }
    // Taken out and put in at once: each change of a set costs a pass over its decorated blocks.
    const old: Decoration[] = [];
    const fresh: Decoration[] = [];
    for (const [pos, block] of redo) {
      if (!caughtUp && isLong(block) && !tokensOf.has(block)) {
        waiting.add(pos);
        continue;
      }
      waiting.delete(pos);
      // A slice's blocks have no colours to take out (and finding none costs a pass over the set).
      if (!unseen.has(pos)) old.push(...decorations.find(pos + 1, pos + block.nodeSize - 1));
      fresh.push(...decorationsOf(block, pos, centre));
    }
    if (old.length > 0) decorations = decorations.remove(old);
    if (fresh.length > 0) decorations = decorations.add(tr.doc, fresh);
    return {
      decorations,
      stale: [...waiting],
      centre: centre && isCodeBlock(tr.doc.nodeAt(centre.pos) ?? tr.doc) ? centre : null,
      later,
    };
  }

  return { initial, next };
}

/** Brings long blocks' colours up to date once typing pauses, and colours the blocks left for later. */
class DeferredHighlighter {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private sliceTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly view: EditorView) {
    this.scheduleSlice();
  }

  update(view: EditorView, previous: EditorState): void {
    this.scheduleSlice();
    const stale = codeHighlightingKey.getState(view.state)?.stale ?? [];
    if (stale.length === 0 || (view.state.doc === previous.doc && this.timer !== null)) return;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      const waiting = codeHighlightingKey.getState(this.view.state)?.stale ?? [];
      if (waiting.length > 0) this.view.dispatch(this.view.state.tr.setMeta(codeHighlightingKey, true));
    }, DEFERRED_DELAY_MS);
  }

  /** The next slice comes in a task of its own, so the page draws and takes input between slices. */
  private scheduleSlice(): void {
    if (this.sliceTimer !== null || !codeHighlightingKey.getState(this.view.state)?.later.length) return;
    this.sliceTimer = setTimeout(() => {
      this.sliceTimer = null;
      if (this.view.isDestroyed || !codeHighlightingKey.getState(this.view.state)?.later.length) return;
      this.view.dispatch(this.view.state.tr.setMeta(codeHighlightingKey, NEXT_SLICE).setMeta("addToHistory", false));
    }, 0);
  }

  destroy(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    if (this.sliceTimer !== null) clearTimeout(this.sliceTimer);
  }
}

/** The highlighting of code blocks. */
export function createCodeHighlightingPlugin({
  tokenize = tokenizeCode,
  deferAbove = DEFERRED_BLOCK_CHARS,
}: CodeHighlightingOptions = {}): Plugin<CodeHighlighting> {
  const rules = highlightingRules(tokenize, deferAbove);
  return new Plugin<CodeHighlighting>({
    key: codeHighlightingKey,
    state: {
      init: (_config, state) => rules.initial(state),
      apply: (tr, previous, _oldState, state) => rules.next(tr, previous, state),
    },
    props: {
      decorations: (state) => codeHighlightingKey.getState(state)?.decorations,
    },
    view: (view) => new DeferredHighlighter(view),
  });
}
