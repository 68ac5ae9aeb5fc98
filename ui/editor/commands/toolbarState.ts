import type { MarkType, Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { EditorState } from "@tiptap/pm/state";
import { normalizeLanguage, type CodeLanguage } from "../codeBlocks/languages";
import { headingButtonTitle, headingLevelOf } from "./headingCycle";
import { mayCreateBlockHere, selectionInside } from "./selectionPlace";

/** What the formatting toolbar shows for an editor state. */
export interface ToolbarState {
  /** The selection is bold (every text in it, or the caret's marks). */
  bold: boolean;
  italic: boolean;
  /** The link mark covers the caret or the selection. */
  link: boolean;
  /** The level of the caret's heading, or null outside a heading. */
  headingLevel: number | null;
  /** The heading button's title for the caret's block. */
  headingButtonTitle: string;
  bulletList: boolean;
  orderedList: boolean;
  taskList: boolean;
  codeBlock: boolean;
  table: boolean;
  /** The caret's code block's language, normalised; null outside a code block. */
  codeBlockLanguage: CodeLanguage | null;
  /** Which block buttons can act here (in a table cell new blocks are refused: they could not be saved). */
  enabled: {
    heading: boolean;
    bulletList: boolean;
    orderedList: boolean;
    taskList: boolean;
    codeBlock: boolean;
    table: boolean;
  };
}

// How many inline nodes the mark check looks at in a selection before it answers with what it saw.
const MARK_CHECK_BUDGET = 500;

/**
 * Whether a mark is active the way TipTap's `isActive` decides it: for a caret, the marks there; for a
 * selection, every text node in it carries the mark. TipTap sums the text over the whole selection,
 * which after Ctrl+A in a large document walks all of it on every transaction; this walks from the
 * selection's start, stops at the first text without the mark, and after MARK_CHECK_BUDGET nodes
 * answers "active" from what it saw (a huge selection that starts with that many marked pieces). The
 * cost is O(depth + budget) whatever the document's size.
 */
export function isMarkActiveBounded(state: EditorState, type: MarkType): boolean {
  const { selection } = state;
  if (selection.empty) return Boolean(type.isInSet(state.storedMarks ?? selection.$from.marks()));
  const { $from, to } = selection;
  let visited = 0;
  let sawText = false;
  // "missing": a text without the mark; "done": past the selection or the budget; null: go on.
  const visit = (node: ProseMirrorNode, pos: number): "missing" | "done" | null => {
    if (pos >= to || visited >= MARK_CHECK_BUDGET) return "done";
    visited += 1;
    if (node.isText) {
      if (!type.isInSet(node.marks)) return "missing";
      sawText = true;
      return null;
    }
    return visitChildren(node, 0, pos + 1);
  };
  const visitChildren = (parent: ProseMirrorNode, firstIndex: number, firstPos: number) => {
    let pos = firstPos;
    for (let index = firstIndex; index < parent.childCount; index += 1) {
      const child = parent.child(index);
      const verdict = visit(child, pos);
      if (verdict) return verdict;
      pos += child.nodeSize;
    }
    return null;
  };
  // From the selection's start: the rest of its parent, then the siblings after each ancestor.
  let verdict = visitChildren($from.parent, $from.index(), $from.pos - $from.textOffset);
  for (let depth = $from.depth - 1; verdict === null && depth >= 0; depth -= 1) {
    verdict = visitChildren($from.node(depth), $from.index(depth) + 1, $from.after(depth + 1));
  }
  return verdict !== "missing" && sawText;
}

/**
 * The toolbar's state, read once per editor state from the ancestors of the selection's ends and a
 * bounded look at its marks: cheap even with the whole of a large document selected.
 */
export function readToolbarState(state: EditorState): ToolbarState {
  const { $from } = state.selection;
  const { marks } = state.schema;
  const headingLevel = headingLevelOf($from.parent);
  const inCodeBlock = $from.parent.type.name === "codeBlock";
  return {
    bold: isMarkActiveBounded(state, marks.bold),
    italic: isMarkActiveBounded(state, marks.italic),
    link: isMarkActiveBounded(state, marks.link),
    headingLevel,
    headingButtonTitle: headingButtonTitle(headingLevel),
    bulletList: selectionInside(state, "bulletList"),
    orderedList: selectionInside(state, "orderedList"),
    taskList: selectionInside(state, "taskList"),
    codeBlock: inCodeBlock,
    table: selectionInside(state, "table"),
    codeBlockLanguage: inCodeBlock ? normalizeLanguage(String($from.parent.attrs.language ?? "")) : null,
    enabled: {
      heading: mayCreateBlockHere(state, "heading"),
      bulletList: mayCreateBlockHere(state, "bulletList"),
      orderedList: mayCreateBlockHere(state, "orderedList"),
      taskList: mayCreateBlockHere(state, "taskList"),
      codeBlock: mayCreateBlockHere(state, "codeBlock"),
      // With a caret in a cell the new table goes after the table.
      table: state.selection.empty || mayCreateBlockHere(state, "table"),
    },
  };
}
