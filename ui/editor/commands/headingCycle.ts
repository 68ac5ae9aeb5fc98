import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { liftListItem } from "@tiptap/pm/schema-list";
import type { Command, EditorState, Transaction } from "@tiptap/pm/state";
import { canSplit } from "@tiptap/pm/transform";
import { mayCreateBlockHere } from "./selectionPlace";

/** The heading level of a block, or null when it is not a heading. */
export function headingLevelOf(block: ProseMirrorNode): number | null {
  return block.type.name === "heading" ? Number(block.attrs.level) : null;
}

/** What the heading button makes of a block of this level: the next level, or null for a paragraph. */
export function nextHeadingLevel(level: number | null): number | null {
  if (level === 1) return 2;
  if (level === 2) return 3;
  if (level === 3) return null;
  return 1;
}

/** The heading button's title for the caret's block of this heading level (null: not a heading). */
export function headingButtonTitle(level: number | null): string {
  if (level === 1) return "Heading: H1 → H2";
  if (level === 2) return "Heading: H2 → H3";
  if (level === 3) return "Heading: H3 → Normal";
  return "Heading: Normal → H1";
}

const LIST_ITEMS = new Set(["listItem", "taskItem"]);

function enclosingItemCount(state: EditorState): number {
  const { $from } = state.selection;
  let count = 0;
  for (let depth = $from.depth; depth > 0; depth -= 1) if (LIST_ITEMS.has($from.node(depth).type.name)) count += 1;
  return count;
}

function innermostItemDepth(state: EditorState): number {
  const { $from } = state.selection;
  for (let depth = $from.depth; depth > 0; depth -= 1) if (LIST_ITEMS.has($from.node(depth).type.name)) return depth;
  return -1;
}

// Lifts the innermost item holding the caret out of its list. When the caret's block is not the
// item's first (a task item lifted into a bullet item before, say), the item is first split there,
// so only the caret's part leaves and the item before keeps its list.
function liftInnermostItem(state: EditorState, apply: (tr: Transaction) => void): boolean {
  const depth = innermostItemDepth(state);
  if (depth < 0) return false;
  const { $from } = state.selection;
  const item = $from.node(depth);
  if ($from.index(depth) > 0) {
    const at = $from.before(depth + 1);
    if (!canSplit(state.doc, at, 1, [{ type: item.type, attrs: item.attrs }])) return false;
    apply(state.tr.split(at, 1, [{ type: item.type, attrs: item.attrs }]));
    return true;
  }
  let lifted = false;
  liftListItem(item.type)(state, (tr) => {
    apply(tr);
    lifted = true;
  });
  return lifted;
}

/**
 * The heading button: the caret's block becomes the next heading level (H1 → H2 → H3 → paragraph,
 * anything else → H1). Inside list or task items the item is first lifted out of every list around
 * it, innermost first, so the heading stands outside all lists. One transaction, one Undo.
 */
export const cycleHeading: Command = (state, dispatch) => {
  const block = state.selection.$from.parent;
  if (!block.isTextblock) return false;
  const target = nextHeadingLevel(headingLevelOf(block));
  if (target !== null && !mayCreateBlockHere(state, "heading")) return false;
  if (!dispatch) return true;

  // Each lift runs on the state the previous one left; their steps make up one transaction.
  const tr = state.tr;
  let current = state;
  const apply = (stepTr: Transaction) => {
    stepTr.steps.forEach((step) => tr.step(step));
    current = current.apply(stepTr);
  };
  for (let lifts = enclosingItemCount(state); lifts > 0;) {
    const split = current.selection.$from.index(innermostItemDepth(current)) > 0;
    if (!liftInnermostItem(current, apply)) break;
    if (!split) lifts -= 1;
  }
  const { schema } = state;
  const at = tr.selection.$from.pos;
  if (target === null) tr.setBlockType(at, at, schema.nodes.paragraph);
  else tr.setBlockType(at, at, schema.nodes.heading, { level: target });
  if (!tr.docChanged) return false;
  dispatch(tr.scrollIntoView());
  return true;
};
