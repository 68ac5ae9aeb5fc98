import { Editor } from "@tiptap/core";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { TextSelection, type Transaction } from "@tiptap/pm/state";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createEditorExtensions } from "./editorExtensions";
import { changedRanges } from "../changedRanges";
import { withNearTablesRenewed } from "./table";

// The table plug-in fixes tables only where the transactions changed the document. The rule: every
// table that is not the very node it was before the edit lies in, around or next to a changed range.

const TABLE =
  "<table><tbody><tr><th><p>a</p></th><th><p>b</p></th></tr><tr><td><p>c</p></td><td><p>d</p></td></tr></tbody></table>";
const CONTENT = [
  "<p>one</p>",
  "<p>two</p>",
  TABLE,
  "<p>three</p>",
  "<ul><li><p>item</p></li></ul>",
  "<p>four</p>",
  "<p>five</p>",
  "<p>six</p>",
  "<p>seven</p>",
  "<p>eight</p>",
  TABLE,
  "<p>nine</p>",
].join("");

let editor: Editor;
beforeAll(() => {
  editor = new Editor({ extensions: createEditorExtensions(), content: CONTENT });
});
afterAll(() => editor.destroy());

function tables(doc: ProseMirrorNode): Array<{ node: ProseMirrorNode; pos: number }> {
  const found: Array<{ node: ProseMirrorNode; pos: number }> = [];
  doc.descendants((node, pos) => {
    if (node.type.name === "table") found.push({ node, pos });
  });
  return found;
}

/** Positions of the text `text` (its first character) in the document. */
function textPos(doc: ProseMirrorNode, text: string, nth = 0): number {
  const hits: number[] = [];
  doc.descendants((node, pos) => {
    if (node.isText && node.text!.includes(text)) hits.push(pos + node.text!.indexOf(text));
  });
  return hits[nth];
}

/**
 * Checks the rule for an edit: every table the edit changed is renewed, so the table check visits it,
 * and nothing but tables and what holds them is. Returns whether any table was near the changed ranges.
 */
function check(tr: Transaction): boolean {
  const before = new Set(tables(editor.state.doc).map((t) => t.node));
  const changedTables = tables(tr.doc).filter((t) => !before.has(t.node));
  const ranges = changedRanges([tr]);
  expect(ranges).not.toBeNull();
  const renewed = withNearTablesRenewed(tr.doc, ranges!);
  if (changedTables.length > 0) expect(renewed).not.toBeNull();
  if (renewed === null) return false;
  for (const { node, pos } of changedTables) expect(renewed.nodeAt(pos)).not.toBe(node);
  renewed.descendants((node, pos) => {
    const shared = tr.doc.nodeAt(pos) === node;
    if (!shared) expect(node.type.spec.tableRole === "table" || node.isTextblock === false).toBe(true);
    return !shared;
  });
  expect(renewed.eq(tr.doc)).toBe(true);
  return true;
}

describe("table fixing looks at the changed ranges", () => {
  it("typing in a paragraph away from tables reaches no table", () => {
    const state = editor.state;
    expect(check(state.tr.insertText("x", textPos(state.doc, "five") + 1))).toBe(false);
  });

  it("typing in a cell, and in the paragraphs right before and after a table, reaches it", () => {
    const state = editor.state;
    expect(check(state.tr.insertText("x", textPos(state.doc, "c") + 1))).toBe(true);
    check(state.tr.insertText("x", textPos(state.doc, "two") + 3));
    check(state.tr.insertText("x", textPos(state.doc, "three")));
  });

  it("deleting from a paragraph into a table, or a whole table, reaches it", () => {
    const state = editor.state;
    expect(check(state.tr.delete(textPos(state.doc, "two") + 1, textPos(state.doc, "b")))).toBe(true);
    const [first] = tables(state.doc);
    check(state.tr.delete(first.pos, first.pos + first.node.nodeSize));
    check(state.tr.delete(textPos(state.doc, "one"), textPos(state.doc, "nine")));
  });

  it("deleting many blocks before a table, inserting and pasting tables, moving them into lists", () => {
    const state = editor.state;
    check(state.tr.delete(textPos(state.doc, "four") - 1, textPos(state.doc, "eight") + 6));
    const [first] = tables(state.doc);
    expect(check(state.tr.insert(textPos(state.doc, "five") - 1, first.node.copy(first.node.content)))).toBe(true);
    const slice = state.doc.slice(textPos(state.doc, "two"), textPos(state.doc, "four"));
    expect(check(state.tr.replace(textPos(state.doc, "seven"), textPos(state.doc, "seven") + 2, slice))).toBe(true);
    const $table = state.doc.resolve(first.pos);
    const range = $table.blockRange(state.doc.resolve(first.pos + first.node.nodeSize))!;
    check(state.tr.wrap(range, [{ type: state.schema.nodes.blockquote }]));
  });

  it("marks and node markup inside a table reach it; attribute steps fall back to the full check", () => {
    const state = editor.state;
    const bold = state.schema.marks.bold.create();
    expect(check(state.tr.addMark(textPos(state.doc, "two"), textPos(state.doc, "d") + 1, bold))).toBe(true);
    const cell = state.doc
      .resolve(textPos(state.doc, "c"))
      .before(-1 + state.doc.resolve(textPos(state.doc, "c")).depth);
    expect(check(state.tr.setNodeMarkup(cell, undefined, { ...state.doc.nodeAt(cell)!.attrs }))).toBe(true);
    expect(changedRanges([state.tr.setNodeAttribute(cell, "colspan", 1)])).toBeNull();
  });

  it("ranges follow later steps and transactions", () => {
    const state = editor.state;
    const first = state.tr.insertText("x", textPos(state.doc, "c") + 1);
    const second = state.apply(first).tr;
    // A long paragraph in front moves the cell far from where it was.
    second.insert(0, state.schema.nodes.paragraph.create(null, state.schema.text("w".repeat(200))));
    second.setSelection(TextSelection.create(second.doc, 1));
    const ranges = changedRanges([first, second])!;
    expect(withNearTablesRenewed(second.doc, ranges)).not.toBeNull();
  });

  it("an editor with the plug-in keeps typing and table edits as they were", () => {
    const before = editor.getHTML();
    editor
      .chain()
      .setTextSelection(textPos(editor.state.doc, "c") + 1)
      .insertContent("z")
      .run();
    editor
      .chain()
      .setTextSelection(textPos(editor.state.doc, "five") + 1)
      .insertContent("y")
      .run();
    expect(editor.getHTML()).toBe(before.replace("<p>c</p>", "<p>cz</p>").replace("<p>five</p>", "<p>fyive</p>"));
  });
});

describe("the table plug-in", () => {
  it("knows every table node's role", () => {
    const roles = Object.fromEntries(
      ["table", "tableRow", "tableHeader", "tableCell"].map((name) => [name, editor.schema.nodes[name].spec.tableRole]),
    );
    expect(roles).toEqual({ table: "table", tableRow: "row", tableHeader: "header_cell", tableCell: "cell" });
  });

  it("gives a row that an edit left short the cells it lacks", () => {
    const ragged = new Editor({ extensions: createEditorExtensions(), content: "<p>x</p>" });
    const { schema } = ragged;
    const cell = (type: "tableHeader" | "tableCell", text: string) =>
      schema.nodes[type].create(null, schema.nodes.paragraph.create(null, schema.text(text)));
    const shortTable = schema.nodes.table.create(null, [
      schema.nodes.tableRow.create(null, [cell("tableHeader", "a"), cell("tableHeader", "b")]),
      schema.nodes.tableRow.create(null, [cell("tableCell", "c")]),
    ]);
    ragged.view.dispatch(ragged.state.tr.insert(ragged.state.doc.content.size, shortTable));
    const rows: number[] = [];
    ragged.state.doc.descendants((node) => {
      if (node.type.name === "tableRow") rows.push(node.childCount);
    });
    expect(rows).toEqual([2, 2]);
    expect(ragged.getText()).toContain("c");
    ragged.destroy();
  });
});
