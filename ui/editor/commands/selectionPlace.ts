import type { ResolvedPos } from "@tiptap/pm/model";
import type { EditorState } from "@tiptap/pm/state";

// Where the selection stands, read from the ancestors of its ends only: O(depth), whatever the
// document's size.

/** The depth of the innermost ancestor of `$pos` named `typeName`, or -1. */
export function ancestorDepth($pos: ResolvedPos, typeName: string): number {
  for (let depth = $pos.depth; depth > 0; depth -= 1) {
    if ($pos.node(depth).type.name === typeName) return depth;
  }
  return -1;
}

/** The depth of the outermost ancestor of `$pos` named `typeName`, or -1. */
export function outermostAncestorDepth($pos: ResolvedPos, typeName: string): number {
  for (let depth = 1; depth <= $pos.depth; depth += 1) {
    if ($pos.node(depth).type.name === typeName) return depth;
  }
  return -1;
}

/** The depth of the innermost table cell (header or body) holding `$pos`, or -1. */
export function tableCellDepth($pos: ResolvedPos): number {
  for (let depth = $pos.depth; depth > 0; depth -= 1) {
    const role: unknown = $pos.node(depth).type.spec.tableRole;
    if (role === "cell" || role === "header_cell") return depth;
  }
  return -1;
}

/**
 * Whether the node named `typeName` holds the whole selection (an ancestor of the deepest node holding
 * both ends). For an empty selection: an ancestor of the caret.
 */
export function selectionInside(state: EditorState, typeName: string): boolean {
  const { $from, to } = state.selection;
  const shared = $from.sharedDepth(to);
  for (let depth = shared; depth > 0; depth -= 1) {
    if ($from.node(depth).type.name === typeName) return true;
  }
  return false;
}

/** The kinds of block a command may create. */
export type NewBlockKind = "heading" | "bulletList" | "orderedList" | "taskList" | "codeBlock" | "table";

/**
 * Whether a command may make a block of this kind where the selection starts. A table cell is saved as
 * one line of Markdown, so a heading, list, code block or table made in it would come back from the
 * file as plain text: such blocks are not made there (a block of the kind already in the cell may
 * still be turned back or changed).
 */
export function mayCreateBlockHere(state: EditorState, kind: NewBlockKind): boolean {
  const { $from } = state.selection;
  const cell = tableCellDepth($from);
  if (cell < 0) return true;
  if (kind === "table") return false;
  if (kind === "heading") return $from.parent.type.name === "heading";
  if (kind === "codeBlock") return $from.parent.type.name === "codeBlock";
  const lists = kind === "taskList" ? ["taskList"] : ["bulletList", "orderedList"];
  return lists.some((name) => ancestorDepth($from, name) > cell);
}
