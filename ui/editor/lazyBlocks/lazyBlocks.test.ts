import type { Editor } from "@tiptap/react";
import { TextSelection } from "@tiptap/pm/state";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createTestSession } from "../../testing/editorDocument";
import type { EditorSession } from "../editorSession";
import { createBlockMeasurements } from "./blockHeights";
import { createBlockPositions } from "./blockPositions";
import { UNDRAWN_BLOCK_CLASS } from "./blockViews";
import { DRAW_IN_PART_FROM } from "./blockWindow";
import { drawnWindowOf, setDrawnWindow } from "./lazyBlocksState";
import { stubLayoutForEditor } from "../../testing/noLayout";

const memory = { positions: createBlockPositions(), measurements: createBlockMeasurements() };
let editor: Editor;
let session: EditorSession;
const getEditorHtml = () => session.getEditorHtml();
const setEditorHtml = (html: string) => session.setEditorHtml(html);

beforeAll(() => {
  stubLayoutForEditor();
  ({ session } = createTestSession(undefined, memory));
  editor = session.editor;
  document.body.append(editor.view.dom);
});

// Focusing the editor leaves a 20 ms selection check behind; it must run before the page goes away.
afterAll(async () => {
  await new Promise((resolve) => setTimeout(resolve, 50));
  editor.destroy();
});

const paragraphs = (count: number, word = "block") =>
  Array.from({ length: count }, (_, i) => `<p>${word} ${i}</p>`).join("");

/** Each top-level block's box as the view holds it, in the page or kept out of it. */
function blockBoxes(): HTMLElement[] {
  const boxes: HTMLElement[] = [];
  editor.state.doc.forEach((_block, offset) => boxes.push(editor.view.nodeDOM(offset) as HTMLElement));
  return boxes;
}

/** Indices of the top-level blocks drawn with their content. */
function drawnIndices(): number[] {
  return blockBoxes().flatMap((box, index) =>
    box.isConnected && !box.classList.contains(UNDRAWN_BLOCK_CLASS) ? [index] : [],
  );
}

/** The page holds exactly the boxes the view says are in it, in the blocks' order. */
function expectPageInBlockOrder(): void {
  const inPage = blockBoxes().filter((box) => box.isConnected);
  expect(Array.from(editor.view.dom.children)).toEqual(inPage);
}

function selectInBlock(index: number): void {
  const { doc } = editor.state;
  let pos = 0;
  for (let i = 0; i < index; i += 1) pos += doc.child(i).nodeSize;
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(doc, pos + 1)));
}

describe("a large document is drawn in part", () => {
  it("draws the first blocks, keeps boxes in the page only at the ends of the undrawn runs, and the document whole", () => {
    setEditorHtml(paragraphs(1000));
    const boxes = blockBoxes();
    const drawn = drawnIndices();
    expect(drawn[0]).toBe(0);
    expect(drawn.length).toBeLessThan(100);
    expect(boxes[0].textContent).toBe("block 0");
    // One run after the drawn blocks (its first and last box), and the last block as a run of its own.
    expect(editor.view.dom.children).toHaveLength(drawn.length + 3);
    expect(boxes[900].isConnected).toBe(false);
    expect(boxes[998].isConnected).toBe(true);
    expectPageInBlockOrder();
    expect(getEditorHtml()).toContain("<p>block 900</p>");
    expect(editor.getText()).toContain("block 999");
  });

  it("moves the window to the blocks asked for and keeps the selection's block drawn", () => {
    setEditorHtml(paragraphs(1000));
    editor.view.dispatch(setDrawnWindow(editor.state.tr, { first: 500, last: 520 }));
    expect(drawnIndices()).toEqual([0, ...Array.from({ length: 21 }, (_, i) => 500 + i)]);
    expect(blockBoxes()[510].textContent).toBe("block 510");
    expectPageInBlockOrder();
    expect(drawnWindowOf(memory.positions, editor.state)).toEqual({ first: 500, last: 520 });
  });

  it("draws the block the selection moves to, and typing there shows and undoes as usual", () => {
    setEditorHtml(paragraphs(1000));
    selectInBlock(900);
    expect(drawnIndices()).toContain(900);
    editor.commands.insertContent("typed ");
    expect(blockBoxes()[900].textContent).toBe("typed block 900");
    editor.view.dispatch(setDrawnWindow(editor.state.tr, { first: 300, last: 310 }));
    editor.commands.undo();
    expect(blockBoxes()[900].textContent).toBe("block 900");
    expectPageInBlockOrder();
    expect(editor.state.doc.child(900).textContent).toBe("block 900");
  });

  it("draws both halves of a block split by Enter and blocks pasted into the window", () => {
    setEditorHtml(paragraphs(1000));
    editor.view.dispatch(setDrawnWindow(editor.state.tr, { first: 0, last: 30 }));
    selectInBlock(10);
    editor.commands.setTextSelection(editor.state.selection.from + 3);
    editor.commands.splitBlock();
    expect(blockBoxes()[10].textContent).toBe("blo");
    expect(blockBoxes()[11].textContent).toBe("ck 10");
    editor.commands.insertContent("<p>pasted one</p><p>pasted two</p><p>pasted three</p>");
    const texts = Array.from(editor.view.dom.children).map((element) => element.textContent);
    for (const text of ["pasted one", "pasted two", "pasted three", "block 20"]) expect(texts).toContain(text);
    expectPageInBlockOrder();
  });

  it("reads the blocks kept out of the page back as they are when a change in the page spans them", () => {
    setEditorHtml(paragraphs(1000));
    selectInBlock(900);
    editor.view.dispatch(setDrawnWindow(editor.state.tr, { first: 0, last: 10 }));
    const boxes = blockBoxes();
    expect(boxes[500].isConnected).toBe(false);
    // Two changes the view reads at once, in drawn blocks far apart: the range read holds every block between.
    (boxes[5].firstChild as Text).data = "changed 5";
    (boxes[900].firstChild as Text).data = "changed 900";
    (editor.view as unknown as { domObserver: { flush(): void } }).domObserver.flush();
    const { doc } = editor.state;
    expect(doc.childCount).toBe(1000);
    expect([doc.child(5).textContent, doc.child(500).textContent, doc.child(900).textContent]).toEqual([
      "changed 5",
      "block 500",
      "changed 900",
    ]);
    expect(getEditorHtml()).toContain("<p>block 899</p><p>changed 900</p><p>block 901</p>");
    expectPageInBlockOrder();
  });

  it("draws nested blocks of a drawn block as usual", () => {
    setEditorHtml(`<ul><li><p>item one</p><ul><li><p>inner</p></li></ul></li></ul>${paragraphs(999)}`);
    const list = blockBoxes()[0];
    expect(list.tagName).toBe("UL");
    expect(list.querySelector("li > p")?.textContent).toBe("item one");
    expect(list.querySelector("li li p")?.textContent).toBe("inner");
  });

  it("sizes an undrawn block by the height it had when drawn", () => {
    setEditorHtml(paragraphs(1000));
    const each = memory.measurements.heightOf(editor.state.doc.child(700));
    memory.measurements.rememberHeight(editor.state.doc.child(700), 123);
    editor.view.dispatch(setDrawnWindow(editor.state.tr, { first: 690, last: 710 }));
    editor.view.dispatch(setDrawnWindow(editor.state.tr, { first: 0, last: 10 }));
    expect(blockBoxes()[700].isConnected).toBe(false);
    // The run from block 11 to block 998 holds it.
    expect(blockBoxes()[11].style.height).toBe(`${987 * each + 123}px`);
  });

  it("gives the first box of each run of undrawn blocks the run's height, as the window moves", () => {
    setEditorHtml(paragraphs(1000));
    const each = memory.measurements.heightOf(editor.state.doc.child(5));
    const expectRuns = (runs: [number, number][]) => {
      const boxes = blockBoxes();
      // Block 0 holds the selection and is drawn; the last block is a run of its own.
      for (const [first, last] of runs) {
        expect(boxes[first].style.height, `run ${first}–${last}`).toBe(`${(last - first + 1) * each}px`);
        if (last > first) expect(boxes[last].style.height, `end of run ${first}–${last}`).toBe("0px");
      }
      const edges = runs.flatMap(([first, last]) => (last > first ? [first, last] : [first]));
      const undrawnInPage = boxes.flatMap((box, index) =>
        box.isConnected && box.classList.contains(UNDRAWN_BLOCK_CLASS) ? [index] : [],
      );
      expect(undrawnInPage).toEqual(edges);
      expectPageInBlockOrder();
    };
    editor.view.dispatch(setDrawnWindow(editor.state.tr, { first: 500, last: 540 }));
    expectRuns([
      [1, 499],
      [541, 998],
      [999, 999],
    ]);
    let inWindow = 1;
    for (let i = 0; i < 520; i += 1) inWindow += editor.state.doc.child(i).nodeSize;
    editor.view.dispatch(editor.state.tr.insertText("more ", inWindow));
    editor.view.dispatch(setDrawnWindow(editor.state.tr, { first: 600, last: 640 }));
    expectRuns([
      [1, 599],
      [641, 998],
      [999, 999],
    ]);
    editor.view.dispatch(setDrawnWindow(editor.state.tr, { first: 100, last: 140 }));
    expectRuns([
      [1, 99],
      [141, 998],
      [999, 999],
    ]);
  });

  it("draws everything in small documents, and again once a large one shrinks", () => {
    setEditorHtml(paragraphs(DRAW_IN_PART_FROM - 1, "small"));
    expect(drawnIndices()).toHaveLength(DRAW_IN_PART_FROM - 1);
    setEditorHtml(paragraphs(1000));
    expect(drawnIndices().length).toBeLessThan(100);
    const { doc } = editor.state;
    let end = 0;
    for (let i = 0; i < 100; i += 1) end += doc.child(i).nodeSize;
    editor.view.dispatch(editor.state.tr.delete(end, doc.content.size));
    expect(drawnIndices()).toHaveLength(100);
    expect(blockBoxes()[99].textContent).toBe("block 99");
    expectPageInBlockOrder();
  });

  it("draws every block of a small document's state put back while a large one is shown", async () => {
    setEditorHtml(paragraphs(DRAW_IN_PART_FROM - 1));
    const small = editor.state;
    setEditorHtml(paragraphs(1000));
    editor.view.updateState(small);
    await Promise.resolve();
    expect(drawnIndices()).toHaveLength(DRAW_IN_PART_FROM - 1);
    expect(blockBoxes()[300].textContent).toBe("block 300");
    expectPageInBlockOrder();
  });
});
