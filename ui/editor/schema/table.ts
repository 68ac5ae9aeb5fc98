import { Node } from "@tiptap/core";
import { tableEditing } from "@tiptap/pm/tables";

// Tables without attributes: no alignment, spans or widths are stored. The table-editing plug-in
// reads span attributes from cells, so cells carry them in the model with fixed values that are
// never read from or written to HTML.
const fixedSpanAttributes = {
  colspan: { default: 1, parseHTML: () => 1, renderHTML: () => ({}) },
  rowspan: { default: 1, parseHTML: () => 1, renderHTML: () => ({}) },
  colwidth: { default: null, parseHTML: () => null, renderHTML: () => ({}) },
};

export const table = Node.create({
  name: "table",
  group: "block",
  content: "tableRow+",
  isolating: true,
  tableRole: "table",
  parseHTML() {
    return [{ tag: "table" }];
  },
  renderHTML() {
    return ["table", ["tbody", 0]];
  },
  addProseMirrorPlugins() {
    return [tableEditing()];
  },
});

export const tableRow = Node.create({
  name: "tableRow",
  content: "tableHeader* tableCell*",
  tableRole: "row",
  parseHTML() {
    return [{ tag: "tr" }];
  },
  renderHTML() {
    return ["tr", 0];
  },
});

export const tableHeader = Node.create({
  name: "tableHeader",
  content: "block+",
  isolating: true,
  tableRole: "header_cell",
  addAttributes() {
    return fixedSpanAttributes;
  },
  parseHTML() {
    return [{ tag: "th" }];
  },
  renderHTML() {
    return ["th", 0];
  },
});

export const tableCell = Node.create({
  name: "tableCell",
  content: "block+",
  isolating: true,
  tableRole: "cell",
  addAttributes() {
    return fixedSpanAttributes;
  },
  parseHTML() {
    return [{ tag: "td" }];
  },
  renderHTML() {
    return ["td", 0];
  },
});
