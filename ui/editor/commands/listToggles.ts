import type { Editor } from "@tiptap/core";
import { mayCreateBlockHere } from "./selectionPlace";

// The list buttons are TipTap's list toggles: wrap the selected blocks in a list of the kind, unwrap
// them when they already are in one, or change the kind of the list around them. Not in a table cell,
// where a new list could not be saved as one.

/** The "List" button: toggles a bullet list; false (nothing changed) when it cannot apply. */
export function toggleBulletList(editor: Editor): boolean {
  if (!mayCreateBlockHere(editor.state, "bulletList")) return false;
  return editor.chain().focus(undefined, { scrollIntoView: false }).toggleBulletList().run();
}

/** The "Ordered list" button: toggles an ordered list; false (nothing changed) when it cannot apply. */
export function toggleOrderedList(editor: Editor): boolean {
  if (!mayCreateBlockHere(editor.state, "orderedList")) return false;
  return editor.chain().focus(undefined, { scrollIntoView: false }).toggleOrderedList().run();
}
