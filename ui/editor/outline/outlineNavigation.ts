import { TextSelection } from "@tiptap/pm/state";
import type { EditorView } from "@tiptap/pm/view";
import type { OutlineEntry } from "./outlineEntries";

/**
 * Puts the caret at the start of the entry's heading text, scrolls it into view and focuses the
 * editor. In a long document drawn in part the selection's block is drawn by the same transaction,
 * before the view scrolls to it.
 */
export function moveCaretToEntry(view: EditorView, entry: OutlineEntry): void {
  const { doc } = view.state;
  const target = Math.min(Math.max(1, entry.pos + 1), doc.content.size);
  view.dispatch(view.state.tr.setSelection(TextSelection.near(doc.resolve(target))).scrollIntoView());
  view.focus();
}
