import { describe, expect, it } from "vitest";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { createEditorCodec } from "./editorSchema";

// Nodes and marks whose attributes are all the defaults share one object (the model library is patched
// for it: see ui/patches), so a long document does not keep an attribute object per node. Sharing must
// never change what a node holds.

const { parseEditorBlocks } = createEditorCodec();
// The type's defaults object: what the library gives a node made without attributes.
const defaultsOf = (node: ProseMirrorNode) => node.type.create().attrs;

const HTML =
  "<p>one <strong>bold</strong> and <strong>more</strong> <a href='https://a.example'>link</a></p>" +
  "<p>two</p>" +
  "<table><tbody><tr><td><p>a</p></td><td><p>b</p></td></tr></tbody></table>" +
  "<ol><li><p>x</p></li></ol><ol start='3'><li><p>y</p></li></ol>" +
  "<ul data-type='taskList'><li data-type='taskItem' data-checked='false'><p>open</p></li>" +
  "<li data-type='taskItem' data-checked='true'><p>done</p></li></ul>";

describe("default attributes", () => {
  const blocks = parseEditorBlocks(HTML);
  const [first, second, table, fromOne, fromThree, tasks] = blocks;

  it("are one object per node type", () => {
    expect(first.attrs).toBe(defaultsOf(first));
    expect(second.attrs).toBe(first.attrs);
    const cell = table.child(0).child(0);
    expect(cell.attrs).toBe(defaultsOf(cell));
    expect(table.child(0).child(1).attrs).toBe(cell.attrs);
    expect(fromOne.attrs).toBe(defaultsOf(fromOne));
    const [open, done] = [tasks.child(0), tasks.child(1)];
    expect(open.attrs).toBe(defaultsOf(open));
    // Attributes that differ from the defaults stay the node's own.
    expect(fromThree.attrs).not.toBe(defaultsOf(fromThree));
    expect(fromThree.attrs.start).toBe(3);
    expect(done.attrs).not.toBe(defaultsOf(done));
    expect(done.attrs.checked).toBe(true);
  });

  it("make one mark of a type without attributes, and leave marks with attributes their own", () => {
    const marked = (index: number) => first.child(index).marks;
    expect(marked(1)[0]).toBe(marked(3)[0]);
    expect(marked(1)[0].type.name).toBe("bold");
    const link = first.lastChild!.marks[0];
    expect(link.type.name).toBe("link");
    expect(link.attrs.href).toBe("https://a.example");
    expect(link.attrs).not.toBe(link.type.create().attrs);
  });
});
