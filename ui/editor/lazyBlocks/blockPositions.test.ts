import { type Node as ProseMirrorNode, Schema } from "@tiptap/pm/model";
import { EditorState } from "@tiptap/pm/state";
import type { Transform } from "@tiptap/pm/transform";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { createBlockPositions } from "./blockPositions";

const schema = new Schema({
  nodes: {
    doc: { content: "block+" },
    paragraph: { group: "block", content: "text*" },
    text: {},
  },
});

const paragraph = (text: string) => schema.nodes.paragraph.create(null, text ? schema.text(text) : null);
const documentOf = (texts: string[]) => schema.nodes.doc.create(null, texts.map(paragraph));

function startsByWalking(doc: ProseMirrorNode): number[] {
  const starts: number[] = [];
  doc.forEach((_block, offset) => starts.push(offset));
  return starts;
}

/** One edit, as a function of the document: typing, splitting, deleting or inserting blocks. */
const edit = fc.oneof(
  fc.record({ kind: fc.constant("type" as const), at: fc.nat(), text: fc.string({ minLength: 1, maxLength: 5 }) }),
  fc.record({ kind: fc.constant("split" as const), at: fc.nat() }),
  fc.record({ kind: fc.constant("delete" as const), at: fc.nat(), count: fc.integer({ min: 1, max: 4 }) }),
  fc.record({ kind: fc.constant("insert" as const), at: fc.nat(), count: fc.integer({ min: 1, max: 4 }) }),
);

type Edit = typeof edit extends fc.Arbitrary<infer T> ? T : never;

function applyEdit(tr: Transform, step: Edit): void {
  const { doc } = tr;
  const starts = startsByWalking(doc);
  const index = step.at % doc.childCount;
  if (step.kind === "type") tr.insert(starts[index] + 1, schema.text(step.text));
  else if (step.kind === "split") tr.split(starts[index] + 1);
  else if (step.kind === "delete" && doc.childCount > step.count) {
    const end = Math.min(index + step.count, doc.childCount);
    tr.delete(starts[index], end < doc.childCount ? starts[end] : doc.content.size);
  } else if (step.kind === "insert")
    tr.insert(
      starts[index],
      Array.from({ length: step.count }, () => paragraph("new")),
    );
}

describe("block positions", () => {
  it.each([
    ["worked out from the transaction", true],
    ["each measured whole", false],
  ])("match a walk over the blocks after any run of edits, %s", (_how, follows) => {
    fc.assert(
      fc.property(
        fc.array(fc.string({ maxLength: 12 }), { minLength: 1, maxLength: 40 }),
        fc.array(fc.array(edit, { minLength: 1, maxLength: 3 }), { maxLength: 20 }),
        (texts, transactions) => {
          const positions = createBlockPositions();
          let state = EditorState.create({ doc: documentOf(texts) });
          expect(Array.from(positions.starts(state.doc))).toEqual(startsByWalking(state.doc));
          for (const edits of transactions) {
            const tr = state.tr;
            for (const step of edits) applyEdit(tr, step);
            if (follows) positions.follow(tr);
            state = state.apply(tr);
            expect(Array.from(positions.starts(state.doc))).toEqual(startsByWalking(state.doc));
          }
          const other = documentOf(["unrelated", ...texts]);
          expect(Array.from(positions.starts(other))).toEqual(startsByWalking(other));
        },
      ),
    );
  });

  it("finds the block that holds a position", () => {
    const positions = createBlockPositions();
    const doc = documentOf(["ab", "", "cde"]); // blocks at 0, 4, 6
    expect([0, 3, 4, 5, 6, 10].map((pos) => positions.indexAt(doc, pos))).toEqual([0, 0, 1, 1, 2, 2]);
    expect([0, 1, 4, 6].map((pos) => positions.isBlockStart(doc, pos))).toEqual([true, false, true, true]);
    // In order, as a view drawing the document asks, then back and forth, and in another document.
    expect([0, 4, 6, 9, 4, 5, 0].map((pos) => positions.isBlockStart(doc, pos))).toEqual([
      true,
      true,
      true,
      false,
      true,
      false,
      true,
    ]);
    expect(positions.isBlockStart(documentOf(["abcd", "e"]), 4)).toBe(false);
  });
});
