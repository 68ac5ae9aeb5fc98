import { type Node as ProseMirrorNode, Schema } from "@tiptap/pm/model";
import { Decoration, DecorationSet } from "@tiptap/pm/view";
import fc from "fast-check";
import { describe, expect, it } from "vitest";

// Decoration sets are built by sorting each decoration into the child of the node that holds it (the
// view library is patched to find that child by binary search instead of scanning every decoration
// for every child: see ui/patches). A decoration put under the wrong child would come back at the
// wrong position or not at all, so every valid decoration must come back from the set as it went in.

const schema = new Schema({
  nodes: {
    doc: { content: "block+" },
    paragraph: { group: "block", content: "inline*", toDOM: () => ["p", 0] },
    quote: { group: "block", content: "block+", toDOM: () => ["blockquote", 0] },
    image: { group: "inline", inline: true, toDOM: () => ["img"] },
    text: { group: "inline" },
  },
});

type BlockPlan = { quote: BlockPlan[] } | { text: string; image: boolean };

const paragraphPlan = fc.record({ text: fc.string({ maxLength: 6 }), image: fc.boolean() });
const blockPlan: fc.Arbitrary<BlockPlan> = fc.oneof(
  { weight: 4, arbitrary: paragraphPlan },
  { weight: 1, arbitrary: fc.record({ quote: fc.array(paragraphPlan, { minLength: 1, maxLength: 3 }) }) },
);

function build(plan: BlockPlan): ProseMirrorNode {
  if ("quote" in plan) return schema.node("quote", null, plan.quote.map(build));
  const inline = [...(plan.text ? [schema.text(plan.text)] : []), ...(plan.image ? [schema.node("image")] : [])];
  return schema.node("paragraph", null, inline);
}

/** Every place a decoration can go: each node but text (node decorations), short ranges (inline), each point (widgets). */
function candidates(doc: ProseMirrorNode): Decoration[] {
  const found: Decoration[] = [];
  doc.descendants((node, pos) => {
    if (!node.isText) found.push(Decoration.node(pos, pos + node.nodeSize, { class: "n" }, { id: `node ${pos}` }));
    return true;
  });
  for (let from = 0; from <= doc.content.size; from += 1) {
    found.push(Decoration.widget(from, () => document.createElement("span"), { id: `widget ${from}` }));
    for (let to = from + 1; to <= Math.min(doc.content.size, from + 7); to += 1) {
      found.push(Decoration.inline(from, to, { class: "i" }, { id: `inline ${from} ${to}` }));
    }
  }
  return found;
}

/** Where the rule puts a decoration: under the innermost non-leaf node that holds it strictly inside. */
function expectedPlaces(doc: ProseMirrorNode, decorations: Decoration[]): string[] {
  return decorations.map((decoration) => {
    let node = doc;
    let start = 0; // where the node's content starts
    const path: number[] = [];
    for (;;) {
      let inside = -1;
      node.forEach((child, offset, index) => {
        const from = start + offset;
        if (!child.isLeaf && decoration.from > from && decoration.to < from + child.nodeSize) inside = index;
      });
      if (inside < 0) break;
      let offset = 0;
      for (let i = 0; i < inside; i += 1) offset += node.child(i).nodeSize;
      path.push(inside);
      start += offset + 1;
      node = node.child(inside);
    }
    return `${path.join("/")} ${decoration.spec.id as string} @${decoration.from - start}-${decoration.to - start}`;
  });
}

/** Where a built set keeps its decorations: the path of child indices, and positions relative to that node's content. */
function actualPlaces(set: DecorationSet, node: ProseMirrorNode, path: number[] = []): string[] {
  // The set's own fields: `local` decorations, and `children` as triples of start, end and the child's set.
  const { local, children } = set as unknown as { local: Decoration[]; children: (number | DecorationSet)[] };
  const places = local.map(
    (decoration) => `${path.join("/")} ${decoration.spec.id as string} @${decoration.from}-${decoration.to}`,
  );
  for (let i = 0; i < children.length; i += 3) {
    let index = 0;
    node.forEach((_child, offset, childIndex) => {
      if (offset === children[i]) index = childIndex;
    });
    places.push(...actualPlaces(children[i + 2] as DecorationSet, node.child(index), [...path, index]));
  }
  return places;
}

describe("building decoration sets", () => {
  it("puts every decoration under the innermost node that holds it, made at once or added later", () => {
    fc.assert(
      fc.property(
        fc.array(blockPlan, { minLength: 1, maxLength: 12 }),
        fc.array(fc.nat(), { maxLength: 40 }),
        fc.nat(),
        (plans, picks, split) => {
          const doc = schema.node("doc", null, plans.map(build));
          const all = candidates(doc);
          const chosen = [...new Set(picks.map((pick) => all[pick % all.length]))];
          const cut = split % (chosen.length + 1);
          const expected = expectedPlaces(doc, chosen).sort();
          // The library takes decorations out of the arrays it is given, so each call gets its own copy.
          expect(actualPlaces(DecorationSet.create(doc, [...chosen]), doc).sort()).toEqual(expected);
          const added = DecorationSet.create(doc, chosen.slice(0, cut)).add(doc, chosen.slice(cut));
          expect(actualPlaces(added, doc).sort()).toEqual(expected);
        },
      ),
      { numRuns: 300 },
    );
  });
});
