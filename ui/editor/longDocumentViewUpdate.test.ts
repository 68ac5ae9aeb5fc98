import { Schema } from "@tiptap/pm/model";
import { EditorState, Plugin, PluginKey, type Transaction } from "@tiptap/pm/state";
import { Decoration, DecorationSet, EditorView } from "@tiptap/pm/view";
import { afterEach, describe, expect, it, vi } from "vitest";

// The view of a long block container updates only the run of children that changed (the view
// library is patched for it: see ui/patches). These tests drive random edits and decoration changes
// through one view and compare its DOM, after every step, with a view drawn fresh from the same state.

const schema = new Schema({
  nodes: {
    doc: { content: "block+" },
    paragraph: { group: "block", content: "text*", toDOM: () => ["p", 0] },
    quote: { group: "block", content: "block+", toDOM: () => ["blockquote", 0] },
    text: {},
  },
});

type DecorationPlan = (doc: EditorState["doc"]) => Decoration[];

/** A plug-in drawing the decorations a transaction's plan (a meta under `key`) asks for, mapped until the next plan. */
function plannedDecorations(key: PluginKey<DecorationSet>): Plugin<DecorationSet> {
  return new Plugin<DecorationSet>({
    key,
    state: {
      init: () => DecorationSet.empty,
      apply: (tr, set) => {
        const plan = tr.getMeta(key) as DecorationPlan | undefined;
        return plan ? DecorationSet.create(tr.doc, plan(tr.doc)) : set.map(tr.mapping, tr.doc);
      },
    },
    props: { decorations: (state) => key.getState(state) },
  });
}

const decorationsKey = new PluginKey<DecorationSet>("testDecorations");
const decorationsPlugin = plannedDecorations(decorationsKey);
/** A second source, so that the view draws a group of decoration sets; often empty. */
const highlightsKey = new PluginKey<DecorationSet>("testHighlights");
const highlightsPlugin = plannedDecorations(highlightsKey);

/** Highlights in some text blocks; the next plan often highlights the same blocks elsewhere in their text. */
function highlightPlanner(random: (below: number) => number): (random: (below: number) => number) => DecorationPlan {
  let picks: number[] = [];
  return () => {
    if (random(2) === 0) picks = Array.from({ length: random(3) === 0 ? 0 : 1 + random(30) }, () => random(1000));
    const from = random(2);
    return (doc) => {
      const texts = textPositions(doc);
      return picks
        .map((pick) => texts[pick % texts.length])
        .map((at) => Decoration.inline(at - from, at + 1, { class: "found" }));
    };
  };
}

const makeWidget = () => document.createElement("hr");

/**
 * Paragraphs holding a "7" get a view whose DOM the view keeps out of the document (`detached`, as
 * the long-document drawing gives most undrawn blocks); the others a view of their own with content.
 */
const detachingViews = {
  paragraph: (node: EditorState["doc"]) => {
    const holds7 = (block: EditorState["doc"]) => block.textContent.includes("7");
    if (holds7(node)) {
      const dom = document.createElement("div");
      dom.className = "kept-out";
      return { dom, detached: true, update: holds7 };
    }
    const dom = document.createElement("p");
    return { dom, contentDOM: dom, update: (block: EditorState["doc"]) => !holds7(block) };
  },
};

function documentOf(count: number, quoteEvery = 0) {
  const blocks = Array.from({ length: count }, (_, i) => {
    const paragraph = schema.nodes.paragraph.create(null, schema.text(`block ${i}`));
    if (quoteEvery > 0 && i % quoteEvery === 0) {
      const inner = Array.from({ length: 70 }, (_, j) => schema.nodes.paragraph.create(null, schema.text(`line ${j}`)));
      return schema.nodes.quote.create(null, inner);
    }
    return paragraph;
  });
  return schema.nodes.doc.create(null, blocks);
}

/** A small seeded generator, so that a failure repeats. */
function randomFrom(seed: number) {
  let state = seed;
  return (below: number) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return Math.floor((state / 2147483648) * below);
  };
}

/** Start positions of the blocks at `depth` 1 (and the document's end). */
function topLevelBoundaries(doc: EditorState["doc"]): number[] {
  const positions: number[] = [];
  doc.forEach((_block, offset) => positions.push(offset));
  positions.push(doc.content.size);
  return positions;
}

function textPositions(doc: EditorState["doc"]): number[] {
  const positions: number[] = [];
  doc.descendants((node, pos) => {
    if (node.isTextblock) positions.push(pos + 1 + Math.floor(node.content.size / 2));
  });
  return positions;
}

function randomPlan(random: (below: number) => number): DecorationPlan {
  const picks = Array.from({ length: 12 }, () => random(1000));
  return (doc) => {
    const boundaries = topLevelBoundaries(doc);
    const decorations: Decoration[] = [];
    picks.forEach((pick, i) => {
      const at = pick % (boundaries.length - 1);
      const from = boundaries[at];
      const to = boundaries[at + 1];
      if (i % 4 === 0) decorations.push(Decoration.node(from, to, { class: `marked-${i}` }));
      else if (i % 4 === 1) decorations.push(Decoration.widget(from, makeWidget, { key: `widget-${i}`, side: i % 2 }));
      else if (i % 4 === 2) {
        const end = boundaries[Math.min(at + 3, boundaries.length - 1)];
        if (end - from > 2) decorations.push(Decoration.inline(from + 1, end - 1, { class: `spans-${i}` }));
      } else if (to - from > 4) decorations.push(Decoration.inline(from + 1, from + 3, { class: `short-${i}` }));
    });
    return decorations;
  };
}

function randomEdit(
  state: EditorState,
  random: (below: number) => number,
  highlightPlan: (random: (below: number) => number) => DecorationPlan,
): Transaction {
  const { tr, doc } = state;
  const texts = textPositions(doc);
  const boundaries = topLevelBoundaries(doc);
  const at = texts[random(texts.length)];
  switch (random(8)) {
    case 0:
      return tr.insertText("typed", at);
    case 1: {
      const to = texts[Math.min(texts.indexOf(at) + 1 + random(4), texts.length - 1)];
      return to > at ? tr.delete(at, to) : tr.insertText("x", at);
    }
    case 2:
      return tr.split(at);
    case 3: {
      const where = boundaries[random(boundaries.length)];
      const added = Array.from({ length: 1 + random(3) }, () =>
        schema.nodes.paragraph.create(null, schema.text("new")),
      );
      return tr.insert(where, added);
    }
    case 4: {
      const first = random(boundaries.length - 2);
      return tr.delete(boundaries[first], boundaries[Math.min(first + 1 + random(3), boundaries.length - 2)]);
    }
    case 5:
      return tr.setMeta(decorationsKey, randomPlan(random));
    case 6:
      return tr.setMeta(highlightsKey, highlightPlan(random));
    default:
      return tr.insertText("a", at).setMeta(decorationsKey, randomPlan(random));
  }
}

/** The view's HTML; overlapping decorations' classes may come in either order, as in the library itself. */
function shownHtml(view: EditorView): string {
  return view.dom.innerHTML.replace(
    /class="([^"]*)"/g,
    (_all, names: string) => `class="${names.split(" ").sort().join(" ")}"`,
  );
}

const views: EditorView[] = [];
function viewOf(state: EditorState, nodeViews: Record<string, unknown> = {}): EditorView {
  const props = { state, nodeViews } as ConstructorParameters<typeof EditorView>[1];
  const view = new EditorView(document.body.appendChild(document.createElement("div")), props);
  views.push(view);
  return view;
}

afterEach(() => {
  for (const view of views.splice(0)) {
    view.destroy();
    view.dom.remove();
  }
});

describe("a long block container's view after an update", () => {
  it.each([
    ["a long top level", 400, 0, 1, {}],
    ["a long top level with long quotes inside", 150, 37, 2, {}],
    ["a long top level, other edits", 300, 0, 3, {}],
    ["a long top level with blocks kept out of the document", 400, 0, 4, detachingViews],
  ])(
    "%s shows what a fresh view of the same state shows",
    (_name, count, quoteEvery, seed, nodeViews) => {
      const random = randomFrom(seed);
      let state = EditorState.create({
        doc: documentOf(count, quoteEvery),
        plugins: [decorationsPlugin, highlightsPlugin],
      });
      const view = viewOf(state, nodeViews);
      const highlightPlan = highlightPlanner(random);
      for (let step = 0; step < 150; step += 1) {
        view.dispatch(randomEdit(view.state, random, highlightPlan));
        state = view.state;
        const fresh = viewOf(state, nodeViews);
        expect(shownHtml(view), `after step ${step}`).toBe(shownHtml(fresh));
        expect(view.dom.querySelector(".kept-out"), `after step ${step}`).toBeNull();
        fresh.destroy();
        fresh.dom.remove();
        views.pop();
      }
      // A fresh view of hundreds of blocks after each of 150 steps: seconds on a busy machine.
    },
    30_000,
  );

  it("puts a long top level's view back when its state returns after another document's", () => {
    const plugins = [decorationsPlugin, highlightsPlugin];
    const random = randomFrom(5);
    const highlightPlan = highlightPlanner(random);
    let made = 0;
    const counted = {
      paragraph: (node: EditorState["doc"]) => {
        made += 1;
        return detachingViews.paragraph(node);
      },
    };
    const view = viewOf(EditorState.create({ doc: documentOf(400), plugins }), counted);
    view.dispatch(view.state.tr.setMeta(decorationsKey, randomPlan(random)));
    const first = view.state;
    const firstBlock = view.dom.firstChild;
    const compare = (what: string) => {
      const fresh = viewOf(view.state, detachingViews);
      expect(shownHtml(view), what).toBe(shownHtml(fresh));
      expect(view.dom.querySelector(".kept-out"), what).toBeNull();
    };
    view.updateState(EditorState.create({ doc: documentOf(300, 37), plugins }));
    compare("the other document");
    made = 0;
    view.updateState(first);
    expect(made).toBe(0);
    expect(view.dom.firstChild).toBe(firstBlock);
    compare("the first document again");
    for (let step = 0; step < 20; step += 1) {
      view.dispatch(randomEdit(view.state, random, highlightPlan));
      compare(`after step ${step}`);
    }
  });

  it("goes to another long document of the same content without comparing the two block by block", () => {
    const plugins = [decorationsPlugin, highlightsPlugin];
    const view = viewOf(EditorState.create({ doc: documentOf(400), plugins }));
    const copy = EditorState.create({ doc: documentOf(400), plugins });
    expect(copy.doc.eq(view.state.doc)).toBe(true);
    const compared = vi.spyOn(Object.getPrototypeOf(copy.doc) as { eq(other: unknown): boolean }, "eq");
    view.updateState(copy);
    expect(compared.mock.calls.length).toBeLessThan(20);
    compared.mockRestore();
    view.dispatch(view.state.tr.insertText("x", 3));
    expect(shownHtml(view)).toBe(shownHtml(viewOf(view.state)));
    expect(view.state.doc.firstChild!.textContent).toMatch(/^..x/);
  });

  it.each([
    [
      "typed into at both ends",
      (tr: Transaction) => tr.insertText("x", tr.doc.content.size - 2).insertText("x", 3),
      "blxock 0",
    ],
    [
      "split at its start and typed into at its end",
      (tr: Transaction) => tr.insertText("x", tr.doc.content.size - 2).split(3),
      "bl",
    ],
  ])("draws only what changed when an edit changes both ends of a long top level: %s", (_name, edit, firstText) => {
    let made = 0;
    const counted = {
      paragraph: (node: EditorState["doc"]) => {
        made += 1;
        return detachingViews.paragraph(node);
      },
    };
    const view = viewOf(EditorState.create({ doc: documentOf(400), plugins: [decorationsPlugin] }), counted);
    made = 0;
    view.dispatch(edit(view.state.tr));
    expect(made).toBeLessThan(10);
    expect(view.dom.firstChild!.textContent).toBe(firstText);
    expect(view.dom.lastChild!.textContent).toMatch(/x/);
    expect(shownHtml(view)).toBe(shownHtml(viewOf(view.state, detachingViews)));
  });

  it("touches only the changed run when a letter is typed in the middle", () => {
    const plan: DecorationPlan = (doc) => {
      const boundaries = topLevelBoundaries(doc);
      return [Decoration.node(boundaries[200], boundaries[201], { class: "marked" })];
    };
    const view = viewOf(EditorState.create({ doc: documentOf(400), plugins: [decorationsPlugin] }));
    view.dispatch(view.state.tr.setMeta(decorationsKey, plan));
    const firstBlock = view.dom.firstChild;
    const forChild = vi.spyOn(DecorationSet.prototype, "forChild");
    view.dispatch(view.state.tr.insertText("x", textPositions(view.state.doc)[200]));
    const calls = forChild.mock.calls.length;
    forChild.mockRestore();
    expect(calls).toBeLessThan(20);
    expect(view.dom.firstChild).toBe(firstBlock);
    expect(view.dom.children[200].className).toBe("marked");
    expect(view.dom.children[200].textContent).toBe("blocxk 200");
  });
});

describe("a long block container's view when decorations change in places far apart", () => {
  it("updates the runs around each place only", () => {
    const marked =
      (...blocks: number[]): DecorationPlan =>
      (doc) => {
        const boundaries = topLevelBoundaries(doc);
        return blocks.map((block) => Decoration.node(boundaries[block], boundaries[block + 1], { class: "marked" }));
      };
    const view = viewOf(EditorState.create({ doc: documentOf(400), plugins: [decorationsPlugin] }));
    view.dispatch(view.state.tr.setMeta(decorationsKey, marked(10, 390)));
    const middle = view.dom.children[200];
    const forChild = vi.spyOn(DecorationSet.prototype, "forChild");
    view.dispatch(view.state.tr.setMeta(decorationsKey, marked(20, 380)));
    const calls = forChild.mock.calls.length;
    forChild.mockRestore();
    expect(calls).toBeLessThan(60);
    expect(view.dom.children[200]).toBe(middle);
    const classes = Array.from(view.dom.children).flatMap((block, index) => (block.className ? [index] : []));
    expect(classes).toEqual([20, 380]);
    expect(shownHtml(view)).toBe(shownHtml(viewOf(view.state)));
  });
});

describe("plug-in views when another state is put in place", () => {
  it("stay while the state has the same plug-ins, and are made again for others", () => {
    const made: string[] = [];
    const updated: string[] = [];
    const watched = new Plugin({
      view: () => {
        made.push("view");
        return { update: (view) => updated.push(view.state.doc.textContent.slice(0, 7)) };
      },
    });
    const stateOf = (doc: EditorState["doc"], plugins = [watched, decorationsPlugin]) =>
      EditorState.create({ doc, plugins });
    const view = viewOf(stateOf(documentOf(3)));
    view.updateState(stateOf(documentOf(2)));
    view.updateState(stateOf(documentOf(1)));
    expect(made).toEqual(["view"]);
    expect(updated).toEqual(["block 0", "block 0"]);
    view.updateState(stateOf(documentOf(1), [watched]));
    expect(made).toEqual(["view", "view"]);
  });
});
