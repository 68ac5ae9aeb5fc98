import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { type EditorState, Plugin, PluginKey, type Transaction } from "@tiptap/pm/state";
import { AddMarkStep, RemoveMarkStep, ReplaceAroundStep, ReplaceStep } from "@tiptap/pm/transform";
import { Decoration, DecorationSet, type EditorView } from "@tiptap/pm/view";
import { STATE_REPLACED_NEXT } from "../stateReplacedNext";
import { tokenizeCode } from "./tokenizeCode";

// The colours of code: every code block's text tokenized by its language, each token an inline
// decoration with the token's class (overlapping tokens give the text all their classes). The
// decorations live in the plug-in's state and follow each transaction: only the code blocks a step
// touched are tokenized again, so typing costs the block typed in, not the document. A long block is
// tokenized after a short pause instead, its old colours moving with the text meanwhile.

/** The plug-in's key, for tests that read its decorations. */
export const codeHighlightingKey = new PluginKey<CodeHighlighting>("codeHighlighting");

/** Blocks with more text than this are tokenized after a pause in typing rather than on each keystroke. */
export const DEFERRED_BLOCK_CHARS = 50_000;
/** The pause after which a long block's colours are brought up to date. */
export const DEFERRED_DELAY_MS = 300;

interface CodeHighlighting {
  decorations: DecorationSet;
  /** Where the long blocks start whose colours are out of date. */
  stale: readonly number[];
}

type Tokenize = typeof tokenizeCode;

/** How the plug-in works; tests choose a counting tokenizer and a short length for long blocks. */
export interface CodeHighlightingOptions {
  tokenize?: Tokenize;
  /** Blocks with more text than this wait for a pause in typing. */
  deferAbove?: number;
}

const isCodeBlock = (node: ProseMirrorNode) => node.type.name === "codeBlock";

function blockDecorations(block: ProseMirrorNode, pos: number, tokenize: Tokenize): Decoration[] {
  if (block.content.size === 0) return [];
  return tokenize(block.attrs.language as string | null, block.textContent, pos + 1).map((token) =>
    Decoration.inline(token.from, token.to, { class: token.className }),
  );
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

/** The ranges of the transaction's document that its steps changed; null when a step changed nodes without one. */
function changedRanges(tr: Transaction): [number, number][] | null {
  const ranges: [number, number][] = [];
  let unknown = false;
  tr.steps.forEach((step, index) => {
    const rest = tr.mapping.slice(index + 1);
    const add = (from: number, to: number) => ranges.push([rest.map(from, -1), rest.map(to, 1)]);
    if (step instanceof ReplaceStep || step instanceof ReplaceAroundStep) {
      step.getMap().forEach((_oldStart, _oldEnd, newStart, newEnd) => add(newStart, newEnd));
    } else if (step instanceof AddMarkStep || step instanceof RemoveMarkStep) {
      add(step.from, step.to);
    } else unknown = true;
  });
  return unknown ? null : ranges;
}

function initialHighlighting(doc: ProseMirrorNode, tokenize: Tokenize): CodeHighlighting {
  const found: Decoration[] = [];
  codeBlocksBetween(doc, 0, doc.content.size, (block, pos) => found.push(...blockDecorations(block, pos, tokenize)));
  return { decorations: DecorationSet.create(doc, found), stale: [] };
}

function nextHighlighting(
  tr: Transaction,
  previous: CodeHighlighting,
  tokenize: Tokenize,
  deferAbove: number,
): CodeHighlighting {
  const caughtUp = tr.getMeta(codeHighlightingKey) === true;
  if (!tr.docChanged && !caughtUp) return previous;
  if (tr.getMeta(STATE_REPLACED_NEXT) === true) return { decorations: DecorationSet.empty, stale: [] };
  const ranges = changedRanges(tr);
  if (ranges === null) return initialHighlighting(tr.doc, tokenize);
  let decorations = previous.decorations.map(tr.mapping, tr.doc);
  const size = tr.doc.content.size;
  const redo = new Map<number, ProseMirrorNode>();
  for (const [from, to] of ranges) {
    codeBlocksBetween(tr.doc, Math.min(from, size), Math.min(to, size), (block, pos) => redo.set(pos, block));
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
  // Taken out and put in at once: each change of a set costs a pass over its decorated blocks.
  const old: Decoration[] = [];
  const fresh: Decoration[] = [];
  for (const [pos, block] of redo) {
    if (!caughtUp && block.content.size > deferAbove) {
      waiting.add(pos);
      continue;
    }
    waiting.delete(pos);
    old.push(...decorations.find(pos + 1, pos + block.nodeSize - 1));
    fresh.push(...blockDecorations(block, pos, tokenize));
  }
  if (old.length > 0) decorations = decorations.remove(old);
  if (fresh.length > 0) decorations = decorations.add(tr.doc, fresh);
  return { decorations, stale: [...waiting] };
}

/** Brings long blocks' colours up to date once typing pauses. */
class DeferredHighlighter {
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly view: EditorView) {}

  update(view: EditorView, previous: EditorState): void {
    const stale = codeHighlightingKey.getState(view.state)?.stale ?? [];
    if (stale.length === 0 || (view.state.doc === previous.doc && this.timer !== null)) return;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      const waiting = codeHighlightingKey.getState(this.view.state)?.stale ?? [];
      if (waiting.length > 0) this.view.dispatch(this.view.state.tr.setMeta(codeHighlightingKey, true));
    }, DEFERRED_DELAY_MS);
  }

  destroy(): void {
    if (this.timer !== null) clearTimeout(this.timer);
  }
}

/** The highlighting of code blocks. */
export function createCodeHighlightingPlugin({
  tokenize = tokenizeCode,
  deferAbove = DEFERRED_BLOCK_CHARS,
}: CodeHighlightingOptions = {}): Plugin<CodeHighlighting> {
  return new Plugin<CodeHighlighting>({
    key: codeHighlightingKey,
    state: {
      init: (_config, state) => initialHighlighting(state.doc, tokenize),
      apply: (tr, previous) => nextHighlighting(tr, previous, tokenize, deferAbove),
    },
    props: {
      decorations: (state) => codeHighlightingKey.getState(state)?.decorations,
    },
    view: (view) => new DeferredHighlighter(view),
  });
}
