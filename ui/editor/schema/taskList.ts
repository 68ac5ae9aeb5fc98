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
  addNodeView() {
    return ({ node, getPos, editor }) => {
      const item = document.createElement("li");
      item.dataset.type = this.name;
      const label = document.createElement("label");
      label.contentEditable = "false";
      const checkbox = document.createElement("input");
      checkbox.type = "checkbox";
      const content = document.createElement("div");
      label.append(checkbox);
      item.append(label, content);

      const show = (current: typeof node) => {
        item.dataset.checked = current.attrs.checked ? "true" : "false";
        checkbox.checked = Boolean(current.attrs.checked);
      };
      show(node);

      // Keep the caret where it is when the box is clicked.
      checkbox.addEventListener("mousedown", (event) => event.preventDefault());
      checkbox.addEventListener("change", () => {
        if (!editor.isEditable || typeof getPos !== "function") {
          checkbox.checked = !checkbox.checked;
          return;
        }
        const checked = checkbox.checked;
        editor
          .chain()
          .focus(undefined, { scrollIntoView: false })
          .command(({ tr }) => {
            const position = getPos();
            const current = typeof position === "number" ? tr.doc.nodeAt(position) : null;
            if (!current || position === undefined) return false;
            tr.setNodeMarkup(position, undefined, { ...current.attrs, checked });
            return true;
          })
          .run();
      });

      return {
        dom: item,
        contentDOM: content,
        update: (updated) => {
          if (updated.type !== node.type) return false;
          show(updated);
          return true;
        },
      };
    };
  },
}).configure({ nested: true });
