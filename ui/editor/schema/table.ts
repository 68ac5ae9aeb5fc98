import { callOrReturn, getExtensionField, Node } from "@tiptap/core";
import { Fragment, type Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { EditorState, Plugin } from "@tiptap/pm/state";
import { changedRanges } from "../changedRanges";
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
  // Hands each table node's role to the schema, where the table-editing plug-in looks for it.
  extendNodeSchema(extension) {
    const context = { name: extension.name, options: extension.options, storage: extension.storage };
    return { tableRole: callOrReturn(getExtensionField(extension, "tableRole", context)) };
  },
  parseHTML() {
    return [{ tag: "table" }];
  },
  renderHTML() {
    return ["table", ["tbody", 0]];
  },
  addProseMirrorPlugins() {
    return [tableEditingForChangedRanges()];
  },
});

/**
 * The document with a fresh copy of every table that lies in, around or next to one of the ranges (a
 * node whose schema role is "table") and of the nodes holding it; everything else is shared. Null when
 * no table is near.
 */
export function withNearTablesRenewed(
  doc: ProseMirrorNode,
  ranges: ReadonlyArray<readonly [number, number]>,
): ProseMirrorNode | null {
  const near = ranges.map(([a, b]) => [Math.min(a, b) - 1, Math.max(a, b) + 1] as const);
  const isNear = (from: number, to: number) => near.some(([a, b]) => a <= to && b >= from);
  const renewChild = (child: ProseMirrorNode, from: number): ProseMirrorNode | null => {
    if (child.type.spec.tableRole === "table") return child.type.create(child.attrs, child.content, child.marks);
    return child.isTextblock || child.isLeaf ? null : renew(child, from + 1);
  };
  const renew = (node: ProseMirrorNode, start: number): ProseMirrorNode | null => {
    let children: ProseMirrorNode[] | null = null;
    node.forEach((child, offset, index) => {
      const from = start + offset;
      if (!isNear(from, from + child.nodeSize)) return;
      const fresh = renewChild(child, from);
      // (`copy` with the same content would answer the node itself.)
      if (fresh) (children ??= node.content.content.slice())[index] = fresh;
    });
    return children ? node.copy(Fragment.fromArray(children)) : null;
  };
  // At the top level only the blocks around each range are visited, found from the range's resolved
  // start (positions a transaction changed are usually resolved already), so a keystroke in a long
  // document does not walk every block.
  const fresh = new Map<number, ProseMirrorNode>();
  for (const [a, b] of near) {
    const low = Math.max(0, Math.min(a, doc.content.size));
    const $low = doc.resolve(low);
    let index = $low.index(0);
    let from = $low.depth > 0 ? $low.before(1) : low;
    // A block ending exactly at the range's start touches it too.
    if ($low.depth === 0 && index > 0) {
      index -= 1;
      from -= doc.child(index).nodeSize;
    }
    for (; index < doc.childCount && from <= b; index += 1) {
      const child = doc.child(index);
      const renewed = fresh.has(index) ? null : renewChild(child, from);
      if (renewed) fresh.set(index, renewed);
      from += child.nodeSize;
    }
  }
  if (fresh.size === 0) return null;
  const children = doc.content.content.slice();
  for (const [index, child] of fresh) children[index] = child;
  return doc.copy(Fragment.fromArray(children));
}

/**
 * The table-editing plug-in, whose table fixing looks only where the transactions changed the
 * document. Its own check compares every top-level block of the old and new document on each
 * transaction and walks into every block that differs (a loaded document: every inline node); a table
 * that no step touched is the same node as before and needs no fixing. So the check is given, as the
 * document before, the new one with fresh copies of the tables near the changed ranges: it then
 * visits those tables and nothing else. The selection is still normalised after every transaction.
 */
function tableEditingForChangedRanges(): Plugin {
  const plugin = tableEditing();
  const check = plugin.spec.appendTransaction!;
  (plugin.spec as { appendTransaction: typeof check }).appendTransaction = (transactions, oldState, state) => {
    if (oldState.doc !== state.doc) {
      const ranges = changedRanges(transactions);
      if (ranges === null) return check(transactions, oldState, state);
      // The check reads only the document of the state before.
      const renewed = withNearTablesRenewed(state.doc, ranges);
      if (renewed) return check(transactions, { doc: renewed } as EditorState, state);
    }
    // With the same document on both sides only the selection is looked at.
    return check(transactions, state as EditorState, state);
  };
  return plugin;
}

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
