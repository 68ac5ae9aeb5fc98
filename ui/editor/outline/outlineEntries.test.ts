import type { Node as ProseMirrorNode, Schema } from "@tiptap/pm/model";
import { EditorState, Selection, TextSelection, type Transaction } from "@tiptap/pm/state";
import { findWrapping } from "@tiptap/pm/transform";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { createEditorCodec, createEditorSchema } from "../schema/editorSchema";
import { activeEntryIndex } from "./activeEntry";
import { createOutlineCollector, type OutlineEntry } from "./outlineEntries";
import { createOutlineModel } from "./outlineModel";
import { READ_AT_ONCE_BELOW } from "../readingAhead";

const schema: Schema = createEditorSchema();
const codec = createEditorCodec(schema);
const { paragraph, heading, blockquote, bulletList, listItem, table, tableRow, tableCell } = schema.nodes;

const p = (text = "") => paragraph.create(null, text ? schema.text(text) : null);
const h = (level: unknown, text = "") => heading.create({ level }, text ? schema.text(text) : null);

/** The outline as the rules state it, walked from scratch: every heading in order, not inside headings. */
function outlineFromScratch(doc: ProseMirrorNode): OutlineEntry[] {
  const entries: OutlineEntry[] = [];
  doc.descendants((node, pos) => {
    if (node.type.name !== "heading") return true;
    const text = node.textContent.trim();
    const level = node.attrs.level as unknown;
    entries.push({
      id: `heading-${pos}`,
      text: text === "" ? "Untitled heading" : text,
      level: typeof level === "number" && Number.isInteger(level) && level >= 1 && level <= 6 ? level : 1,
      pos,
    });
    return false;
  });
  return entries;
}

const listed = (doc: ProseMirrorNode) =>
  createOutlineCollector()
    .entries(doc)
    .map(({ text, level }) => [level, text]);

describe("outline entries", () => {
  it.each([
    ["a document without headings", "<p>only text</p><ul><li><p>item</p></li></ul>", []],
    [
      "headings by level, trimmed, empty ones untitled",
      "<h1>Title</h1><p>a</p><h2>  Sub  </h2><h3>   </h3><h2>Bold <strong>part</strong></h2>",
      [
        [1, "Title"],
        [2, "Sub"],
        [3, "Untitled heading"],
        [2, "Bold part"],
      ],
    ],
    [
      "headings in a block quote, a list item and a table cell, in document order",
      "<h1>A</h1><blockquote><p>q</p><h2>B</h2></blockquote><ul><li><p>x</p><h3>C</h3></li></ul>" +
        "<table><tr><td><h4>D</h4></td><td><p>y</p></td></tr></table><h5>E</h5><pre><code># not one</code></pre>",
      [
        [1, "A"],
        [2, "B"],
        [3, "C"],
        [4, "D"],
        [5, "E"],
      ],
    ],
  ])("%s", (_name, html, expected) => {
    const doc = codec.parseEditorHtml(html);
    expect(listed(doc)).toEqual(expected);
    expect(createOutlineCollector().entries(doc)).toEqual(outlineFromScratch(doc));
  });

  it("gives each entry the position just before its heading, and the id made from it", () => {
    const doc = schema.nodes.doc.create(null, [h(1, "A"), p("x"), blockquote.create(null, [h(2, "B")])]);
    // "A" takes positions 0–3, "x" 3–6, the quote opens at 6 and its heading starts at 7.
    expect(createOutlineCollector().entries(doc)).toEqual([
      { id: "heading-0", text: "A", level: 1, pos: 0 },
      { id: "heading-7", text: "B", level: 2, pos: 7 },
    ]);
  });

  it.each([[0], [7], [2.5], ["3"], [null]])("lists a heading of level %j as level 1", (level) => {
    const doc = schema.nodes.doc.create(null, [h(level, "odd")]);
    expect(listed(doc)).toEqual([[1, "odd"]]);
  });
});

describe("the active entry", () => {
  const doc = codec.parseEditorHtml("<p>intro</p><h1>One</h1><p>under one</p><h2>Two</h2><p>under two</p>");
  const entries = createOutlineCollector().entries(doc);
  const at = (text: string) => {
    let found = -1;
    doc.descendants((node, pos) => {
      if (node.isText && node.text === text) found = pos;
    });
    return found;
  };

  it.each([
    ["in text before the first heading", at("intro") + 2, -1],
    ["at the very start", 0, -1],
    ["in the first heading", at("One"), 0],
    ["under the first heading", at("under one") + 3, 0],
    ["at the start of the second heading's text", at("Two"), 1],
    ["under the second heading", at("under two"), 1],
  ])("with the caret %s", (_name, position, expected) => {
    expect(activeEntryIndex(entries, position)).toBe(expected);
  });

  it("is none in a document without headings", () => {
    expect(activeEntryIndex([], 5)).toBe(-1);
  });
});

// Random documents and random edits: what the model keeps from one state to the next must give exactly
// what a walk of the whole document gives.
const text = fc.string({ unit: fc.constantFrom("a", "b", " ", "#"), maxLength: 6 });
const level = fc.constantFrom<unknown>(1, 2, 3, 4, 5, 6, 0, 9);
const block: fc.Arbitrary<ProseMirrorNode> = fc.oneof(
  text.map((t) => p(t)),
  fc.tuple(level, text).map(([l, t]) => h(l, t)),
  fc.tuple(level, text, text).map(([l, t, u]) => blockquote.create(null, [p(u), h(l, t)])),
  fc
    .tuple(level, text, text)
    .map(([l, t, u]) => bulletList.create(null, [listItem.create(null, [p(u), h(l, t)]), listItem.create(null, p(u))])),
  fc
    .tuple(level, text)
    .map(([l, t]) =>
      table.create(null, tableRow.create(null, [tableCell.create(null, h(l, t)), tableCell.create(null, p(t))])),
    ),
);

type Edit =
  | { kind: "type"; at: number; text: string }
  | { kind: "delete"; at: number; length: number }
  | { kind: "heading"; at: number; level: unknown }
  | { kind: "paragraph"; at: number }
  | { kind: "quote"; at: number }
  | { kind: "insert"; at: number; node: ProseMirrorNode }
  | { kind: "caret"; at: number }
  | { kind: "replace"; at: number; blocks: ProseMirrorNode[] };

const fraction = fc.double({ min: 0, max: 1, noNaN: true });
const edit: fc.Arbitrary<Edit> = fc.oneof(
  fc.record({ kind: fc.constant("type" as const), at: fraction, text: fc.constantFrom("x", " ", "yz") }),
  fc.record({ kind: fc.constant("delete" as const), at: fraction, length: fc.integer({ min: 1, max: 12 }) }),
  fc.record({ kind: fc.constant("heading" as const), at: fraction, level }),
  fc.record({ kind: fc.constant("paragraph" as const), at: fraction }),
  fc.record({ kind: fc.constant("quote" as const), at: fraction }),
  fc.record({ kind: fc.constant("insert" as const), at: fraction, node: block }),
  fc.record({ kind: fc.constant("caret" as const), at: fraction }),
  fc.record({
    kind: fc.constant("replace" as const),
    at: fraction,
    blocks: fc.array(block, { minLength: 1, maxLength: 6 }),
  }),
);

function applyEdit(state: EditorState, change: Edit): Transaction {
  const { tr, doc } = state;
  const near = Selection.near(doc.resolve(Math.floor(change.at * doc.content.size)));
  switch (change.kind) {
    case "type":
      return tr.insertText(change.text, near.from);
    case "delete":
      return tr.delete(near.from, Math.min(doc.content.size, near.from + change.length));
    case "heading":
      return tr.setBlockType(near.from, near.from, heading, { level: change.level });
    case "paragraph":
      return tr.setBlockType(near.from, near.from, paragraph);
    case "quote": {
      const range = near.$from.blockRange();
      const wrapping = range && findWrapping(range, blockquote);
      return range && wrapping ? tr.wrap(range, wrapping) : tr;
    }
    case "insert": {
      const index = Math.min(doc.childCount, Math.floor(change.at * (doc.childCount + 1)));
      let pos = 0;
      for (let i = 0; i < index; i += 1) pos += doc.child(i).nodeSize;
      return tr.insert(pos, change.node);
    }
    case "caret":
      return tr.setSelection(TextSelection.near(near.$from));
    case "replace":
      return tr.replaceWith(0, doc.content.size, change.blocks);
  }
}

describe("reading a document just opened ahead", () => {
  it("reads it in slices, then lists what a walk lists and reads an edit at once", () => {
    const blocks = Array.from({ length: 2 * READ_AT_ONCE_BELOW }, (_, i) =>
      i % 3 === 0 ? h(2, `H${i}`) : i % 3 === 1 ? blockquote.create(null, [h(3, `Q${i}`), p("q")]) : p(`p${i}`),
    );
    let state = EditorState.create({ doc: schema.nodes.doc.create(null, blocks) });
    const model = createOutlineModel();
    expect(model.readsMany(state.doc)).toBe(true);
    let slices = 1;
    // A deadline already past: each slice does the least it does.
    while (!model.readAhead(state.doc, 0)) slices += 1;
    expect(slices).toBeGreaterThan(10);
    expect(model.readsMany(state.doc)).toBe(false);
    expect(model.read(state).entries).toEqual(outlineFromScratch(state.doc));
    state = state.apply(state.tr.insertText("x", 2));
    expect(model.readsMany(state.doc)).toBe(false);
    expect(model.read(state).entries).toEqual(outlineFromScratch(state.doc));
  });
});

describe("the outline kept across edits", () => {
  it("follows a document that shrinks and then grows at its end", () => {
    const blocks = Array.from({ length: 10 }, (_, i) => (i % 3 === 0 ? h(2, `H${i}`) : p(`p${i}`)));
    let state = EditorState.create({ doc: schema.nodes.doc.create(null, blocks) });
    const model = createOutlineModel();
    model.read(state);
    const end = () => state.doc.content.size;
    const steps: ((s: EditorState) => Transaction)[] = [
      (s) =>
        s.tr.delete(
          s.doc.child(0).nodeSize,
          s.doc.child(0).nodeSize + s.doc.child(1).nodeSize + s.doc.child(2).nodeSize,
        ),
      (s) => s.tr.insertText("x", 1),
      (s) => s.tr.insert(end(), h(3, "last")),
      (s) => s.tr.insert(end(), [p("after"), h(1, "very last")]),
      (s) => s.tr.insertText("y", end() - 2),
    ];
    for (const step of steps) {
      state = state.apply(step(state));
      expect(model.read(state).entries).toEqual(outlineFromScratch(state.doc));
    }
  });

  it("equals a walk of the whole document after every edit, and keeps its list while that is unchanged", () => {
    fc.assert(
      fc.property(
        fc.array(block, { minLength: 1, maxLength: 12 }),
        fc.array(edit, { maxLength: 25 }),
        (blocks, edits) => {
          let state = EditorState.create({ doc: schema.nodes.doc.create(null, blocks) });
          const model = createOutlineModel();
          let previous = model.read(state);
          expect(previous.entries).toEqual(outlineFromScratch(state.doc));
          for (const change of edits) {
            let tr: Transaction;
            try {
              tr = applyEdit(state, change);
            } catch {
              continue; // an edit the document's structure does not allow
            }
            state = state.apply(tr);
            const expected = outlineFromScratch(state.doc);
            const snapshot = model.read(state);
            expect(snapshot.entries).toEqual(expected);
            if (JSON.stringify(expected) === JSON.stringify(previous.entries)) {
              expect(snapshot.entries).toBe(previous.entries);
            } else {
              expect(snapshot.entries).not.toBe(previous.entries);
            }
            const before = expected.filter((entry) => entry.pos <= state.selection.from).length - 1;
            expect(snapshot.activeIndex).toBe(before);
            if (snapshot.entries === previous.entries && snapshot.activeIndex === previous.activeIndex) {
              expect(snapshot).toBe(previous);
            }
            previous = snapshot;
          }
        },
      ),
      { numRuns: 150 },
    );
  });
});
