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
// follow the caret through the block. A document with many code blocks colours those from the
// caret on at once and the others a slice at a time, with the page free between slices: a state made
// for a long document would otherwise tokenize thousands of blocks before the document shows.

/** The plug-in's key, for tests that read its decorations. */
export const codeHighlightingKey = new PluginKey<CodeHighlighting>("codeHighlighting");

/** Blocks with more text than this are tokenized after a pause in typing, and coloured near the caret only. */
export const DEFERRED_BLOCK_CHARS = 50_000;
/** The pause after which a long block's colours are brought up to date. */
export const DEFERRED_DELAY_MS = 300;
/** How much of a long block around the caret is coloured, on each side. */
const COLOURED_AROUND_CARET = 10_000;
/** A state with more code blocks than this colours this many from the caret on, and the rest later. */
export const COLOURED_AT_ONCE = 256;
const COLOURED_FIRST = 64;
/** How many of the blocks left for later a slice colours. */
const COLOURED_PER_SLICE = 128;
/** The meta of a transaction that colours the next slice of blocks left for later. */
const NEXT_SLICE = "nextSlice";

interface CodeHighlighting {
  decorations: DecorationSet;
  /** Where the long blocks start whose colours are out of date. */
  stale: readonly number[];
  /** The long block holding the caret and the offset in its text its colours are centred on. */
  centre: { pos: number; offset: number } | null;
  /** Where the code blocks start that are left for later slices, in document order. */
  later: readonly number[];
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
    const blocks: [number, ProseMirrorNode][] = [];
    codeBlocksBetween(doc, 0, doc.content.size, (block, pos) => blocks.push([pos, block]));
    let first = 0;
    let end = blocks.length;
    if (blocks.length > COLOURED_AT_ONCE) {
      const $head = doc.resolve(state.selection.head);
      const caretBlock = $head.depth > 0 ? $head.before(1) : $head.pos;
      while (first < blocks.length - COLOURED_FIRST && blocks[first][0] < caretBlock) first += 1;
      end = first + COLOURED_FIRST;
    }
    const found: Decoration[] = [];
    for (let i = first; i < end; i += 1) found.push(...decorationsOf(blocks[i][1], blocks[i][0], caret));
    const later = [...blocks.slice(0, first), ...blocks.slice(end)].map(([pos]) => pos);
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
    let later = tr.docChanged ? previous.later.map((pos) => tr.mapping.map(pos, 1)) : previous.later;
    if (slice) {
      for (const pos of later.slice(0, COLOURED_PER_SLICE)) {
        const block = tr.doc.nodeAt(pos);
        if (block && isCodeBlock(block)) redo.set(pos, block);
      }
      later = later.slice(COLOURED_PER_SLICE);
    }
    if (redo.size > 0 && later.length > 0) later = later.filter((pos) => !redo.has(pos));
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
      old.push(...decorations.find(pos + 1, pos + block.nodeSize - 1));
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
