import { Extension } from "@tiptap/core";
import type { Editor } from "@tiptap/core";

const LIST_ITEM_TYPES = new Set(["listItem", "taskItem"]);

/** The nearest list item or task item around the selection's start, if any. */
function enclosingListItemType(editor: Editor): string | null {
  const { $from } = editor.state.selection;
  for (let depth = $from.depth; depth >= 1; depth -= 1) {
    const name = $from.node(depth).type.name;
    if (LIST_ITEM_TYPES.has(name)) return name;
  }
  return null;
}

// Tab and Shift-Tab nest and un-nest list items. Inside a list the key is always consumed, even when
// the item cannot move, so the focus stays in the editor; outside a list the key is left to the page
// so the focus can move on.
export const listIndentation = Extension.create({
  name: "listIndentation",
  priority: 1000,
  addKeyboardShortcuts() {
    return {
      Tab: ({ editor }) => {
        const type = enclosingListItemType(editor);
        if (!type) return false;
        editor.commands.sinkListItem(type);
        return true;
      },
      "Shift-Tab": ({ editor }) => {
        const type = enclosingListItemType(editor);
        if (!type) return false;
        editor.commands.liftListItem(type);
        return true;
      },
    };
  },
});
