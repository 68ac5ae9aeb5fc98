import { Plugin, PluginKey, type EditorState, type Transaction } from "@tiptap/pm/state";
import { AddMarkStep, RemoveMarkStep } from "@tiptap/pm/transform";
import { Decoration, DecorationSet } from "@tiptap/pm/view";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { STATE_REPLACED_NEXT } from "../stateReplacedNext";

// Code is not prose: the web view's spelling marks inside code blocks and inline code would only be
// noise. The mark is a decoration, so the editor HTML the conversions read stays as it is.
const UNCHECKED = { spellcheck: "false" };

/** The plug-in's key, for tests that read its decorations. */
export const codeSpellingKey = new PluginKey<DecorationSet>("codeSpelling");

// The decorations of the code within [from, to) of `doc`: the text of code blocks, and the runs of
// text with the code mark. A code block's text is marked rather than the block itself: a mark on a
// top-level block would be looked at by ProseMirror for every top-level block on every redraw, which
// in a long document with many code blocks costs more than the whole keystroke should.
function codeDecorations(doc: ProseMirrorNode, from: number, to: number): Decoration[] {
  const found: Decoration[] = [];
  doc.nodesBetween(from, to, (node, pos) => {
    if (node.type.spec.code && node.isTextblock) {
      if (node.content.size > 0) found.push(Decoration.inline(pos + 1, pos + node.nodeSize - 1, UNCHECKED));
      return false;
    }
    if (node.isText && node.marks.some((mark) => mark.type.spec.code)) {
      found.push(Decoration.inline(pos, pos + node.nodeSize, UNCHECKED));
    }
    return true;
  });
  return found;
}

// The parts of the new document a transaction changed, widened to whole textblocks, so a code
// block or a run of inline code is looked at as a whole.
function changedRanges(tr: Transaction): { from: number; to: number }[] {
  const ranges: { from: number; to: number }[] = [];
  tr.steps.forEach((step, index) => {
    const rest = tr.mapping.slice(index + 1);
    const add = (from: number, to: number) => ranges.push({ from: rest.map(from, -1), to: rest.map(to, 1) });
    // A mark moves no position, so its step map is empty; its range is the step's own.
    if (step instanceof AddMarkStep || step instanceof RemoveMarkStep) add(step.from, step.to);
    else step.getMap().forEach((_oldStart, _oldEnd, newStart, newEnd) => add(newStart, newEnd));
  });
  const size = tr.doc.content.size;
  return ranges.map(({ from, to }) => {
    const $from = tr.doc.resolve(Math.min(from, size));
    const $to = tr.doc.resolve(Math.min(to, size));
    return {
      from: $from.parent.isTextblock ? $from.before() : $from.pos,
      to: $to.parent.isTextblock ? $to.after() : $to.pos,
    };
  });
}

function nextDecorations(tr: Transaction, previous: DecorationSet): DecorationSet {
  if (tr.steps.length === 0) return previous;
  if (tr.getMeta(STATE_REPLACED_NEXT) === true) return DecorationSet.empty;
  let decorations = previous.map(tr.mapping, tr.doc);
  for (const { from, to } of changedRanges(tr)) {
    // Only what lies wholly inside is looked at again: a block that merely touches the range keeps its mark.
    const stale = decorations.find(from, to).filter((decoration) => decoration.from >= from && decoration.to <= to);
    decorations = decorations.remove(stale).add(tr.doc, codeDecorations(tr.doc, from, to));
  }
  return decorations;
}

/** Turns the web view's spell checking off for code blocks and inline code, at the cost of what changed. */
export function createCodeSpellingPlugin(): Plugin<DecorationSet> {
  return new Plugin<DecorationSet>({
    key: codeSpellingKey,
    state: {
      init: (_config, state: EditorState) =>
        DecorationSet.create(state.doc, codeDecorations(state.doc, 0, state.doc.content.size)),
      apply: nextDecorations,
    },
    props: {
      decorations: (state) => codeSpellingKey.getState(state),
    },
  });
}
