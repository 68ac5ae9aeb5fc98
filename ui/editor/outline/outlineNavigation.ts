import { TextSelection } from "@tiptap/pm/state";
import type { EditorView } from "@tiptap/pm/view";
import type { OutlineEntry } from "./outlineEntries";

/**
 * Puts the caret at the start of the entry's heading text, scrolls the heading to the top of the view
 * (as a reader going to a section expects, and whole at any zoom) and focuses the editor. In a long
 * document drawn in part the selection's block is drawn by the same transaction, before the view
 * scrolls to it.
 */
export function moveCaretToEntry(view: EditorView, entry: OutlineEntry): void {
  const { doc } = view.state;
  const target = Math.min(Math.max(1, entry.pos + 1), doc.content.size);
  const tr = view.state.tr.setSelection(TextSelection.near(doc.resolve(target)));
  const heading = doc.nodeAt(entry.pos)?.type.name === "heading";
  view.dispatch(heading ? tr : tr.scrollIntoView());
  const dom = heading ? view.nodeDOM(entry.pos) : null;
  if (dom instanceof HTMLElement) dom.scrollIntoView({ block: "start" });
  if (!view.hasFocus()) placeDomCaret(view);
  view.focus();
}

/**
 * Chromium, focusing an editable element that does not hold the page's selection, looks for the first
 * caret position in it, and in a long document drawn in part that search took ~20 s (3,000 blocks).
 * With the page's selection already in the heading, focusing finds it there at once.
 */
function placeDomCaret(view: EditorView): void {
  const selection = view.dom.ownerDocument.getSelection();
  if (!selection) return;
  const { node, offset } = view.domAtPos(view.state.selection.from);
  selection.collapse(node, offset);
}
