import { mergeAttributes } from "@tiptap/core";
import { TaskItem } from "@tiptap/extension-task-item";
import { TaskList } from "@tiptap/extension-task-list";

// Task lists are plain lists of checkable items. The editor HTML keeps only the two data attributes;
// the checkbox exists in the item's view, not in the document. No typing shortcut or key binding
// creates a task list.
export const taskList = TaskList.extend({
  parseHTML() {
    return [{ tag: 'ul[data-type="taskList"]', priority: 60 }];
  },
  renderHTML({ HTMLAttributes }) {
    return ["ul", mergeAttributes(HTMLAttributes, { "data-type": this.name }), 0];
  },
  addKeyboardShortcuts() {
    return {};
  },
});

export const taskItem = TaskItem.extend({
  addAttributes() {
    return {
      checked: {
        default: false,
        // A split item keeps the state of the item it was split from, as every attribute does.
        keepOnSplit: true,
        parseHTML: (element: HTMLElement) => element.getAttribute("data-checked") === "true",
        renderHTML: (attributes: Record<string, unknown>) => ({
          "data-checked": attributes.checked ? "true" : "false",
        }),
      },
    };
  },
  parseHTML() {
    return [{ tag: 'li[data-type="taskItem"]', priority: 60 }];
  },
  renderHTML({ HTMLAttributes }) {
    return ["li", mergeAttributes(HTMLAttributes, { "data-type": this.name }), 0];
  },
  addInputRules() {
    return [];
  },
}).configure({ nested: true });
