import { Editor } from "@tiptap/react";
import { TextSelection } from "@tiptap/pm/state";
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { stubLayoutForEditor } from "../../testing/noLayout";
import { createEditorExtensions } from "../schema/editorExtensions";
import { OutlineSidebar } from "./OutlineSidebar";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;
let editor: Editor;
let widths: number[];

function show(html: string, width = 240) {
  act(() => editor.commands.setContent(html));
  render(width);
}

function render(width = 240, documentKey = "tab-1") {
  act(() =>
    root.render(
      <OutlineSidebar editor={editor} width={width} onWidthChange={(w) => widths.push(w)} documentKey={documentKey} />,
    ),
  );
}

const items = () => Array.from(container.querySelectorAll<HTMLButtonElement>(".outline-item"));
const activeTexts = () =>
  items()
    .filter((item) => item.classList.contains("active"))
    .map((item) => item.textContent);
const sidebar = () => container.querySelector<HTMLElement>("aside.outline-sidebar")!;

function caretAt(text: string, offset = 0) {
  let found = -1;
  editor.state.doc.descendants((node, pos) => {
    if (node.isText && node.text === text) found = pos + offset;
  });
  act(() => {
    editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, found)));
  });
}

beforeEach(() => {
  stubLayoutForEditor();
  editor = new Editor({ extensions: createEditorExtensions(), content: "<p></p>" });
  document.body.append(editor.view.dom);
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  widths = [];
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  editor.destroy();
});

describe("the outline sidebar", () => {
  it("lists the headings as named, indented buttons with their text as tooltip", () => {
    show("<p>intro</p><h1>Top</h1><h2>  Middle </h2><h3> </h3><p>end</p>", 300);
    expect(sidebar().getAttribute("aria-label")).toBe("Document outline");
    expect(sidebar().style.width).toBe("300px");
    expect(sidebar().querySelector(".outline-title")?.textContent).toBe("Outline");
    expect(container.querySelector(".outline-empty")).toBeNull();
    expect(container.querySelectorAll(".outline-list")).toHaveLength(1);
    expect(items().map((item) => [item.textContent, item.title, item.style.paddingLeft, item.type])).toEqual([
      ["Top", "Top", "12px", "button"],
      ["Middle", "Middle", "26px", "button"],
      ["Untitled heading", "Untitled heading", "40px", "button"],
    ]);
    const handle = container.querySelector(".outline-resize-handle")!;
    expect(handle.getAttribute("aria-label")).toBe("Resize sidebar");
    expect(handle.parentElement).toBe(sidebar());
  });

  it('says "No headings yet" for a document without headings, and lists one as soon as it is written', () => {
    show("<p>just text</p>");
    expect(container.querySelector(".outline-empty")?.textContent).toBe("No headings yet");
    expect(container.querySelector(".outline-list")).toBeNull();
    act(() => {
      editor.commands.setTextSelection(1);
      editor.commands.setHeading({ level: 2 });
    });
    expect(container.querySelector(".outline-empty")).toBeNull();
    expect(items().map((item) => item.textContent)).toEqual(["just text"]);
  });

  it("marks the heading the caret is under as the caret moves", () => {
    show("<p>intro</p><h1>One</h1><p>under one</p><h2>Two</h2><p>under two</p>");
    caretAt("intro", 1);
    expect(activeTexts()).toEqual([]);
    caretAt("under two", 2);
    expect(activeTexts()).toEqual(["Two"]);
    caretAt("under one");
    expect(activeTexts()).toEqual(["One"]);
  });

  it("moves the caret to the start of a clicked heading, focuses the editor and marks it at once", () => {
    show("<p>intro</p><h1>One</h1><p>under one</p><h2>Two</h2><p>under two</p>");
    caretAt("intro");
    act(() => items()[1].click());
    const { from, empty } = editor.state.selection;
    expect(empty).toBe(true);
    expect(editor.state.doc.resolve(from).parent.textContent).toBe("Two");
    expect(editor.state.doc.resolve(from).parentOffset).toBe(0);
    expect(editor.view.hasFocus()).toBe(true);
    expect(activeTexts()).toEqual(["Two"]);
  });

  it("keeps its rows when typing above the headings moves them, and clicks go to the moved heading", () => {
    show("<p>intro</p><h1>One</h1><h2>Two</h2>");
    const before = items();
    caretAt("intro");
    act(() => {
      editor.commands.insertContent("more text ");
    });
    const after = items();
    expect(after.map((item) => item.textContent)).toEqual(["One", "Two"]);
    expect(after[0]).toBe(before[0]);
    expect(after[1]).toBe(before[1]);
    act(() => after[1].click());
    expect(editor.state.doc.resolve(editor.state.selection.from).parent.textContent).toBe("Two");
  });

  it("shows another tab's headings when that tab's editor state is put in place", () => {
    show("<h1>First document</h1>");
    const first = editor.state;
    act(() => editor.commands.setContent("<p>x</p><h2>Second document</h2>"));
    const second = editor.state;
    // Tabs swap whole editor states without a transaction; the active tab's id changes with them.
    editor.view.updateState(first);
    render(240, "tab-1");
    expect(items().map((item) => item.textContent)).toEqual(["First document"]);
    editor.view.updateState(second);
    render(240, "tab-2");
    expect(items().map((item) => [item.textContent, item.style.paddingLeft])).toEqual([["Second document", "26px"]]);
  });

  it("follows the pointer while its edge is dragged, within 150 and 600 pixels, and reports the width once on release", () => {
    show("<h1>One</h1>");
    const handle = container.querySelector(".outline-resize-handle")!;
    const press = new MouseEvent("mousedown", { bubbles: true, cancelable: true, clientX: 240 });
    act(() => {
      handle.dispatchEvent(press);
    });
    expect(press.defaultPrevented).toBe(true);
    // jsdom lays nothing out: the sidebar's left edge is at 0, so the width is the pointer's x.
    for (const [x, shown] of [
      [20, "150px"],
      [333, "333px"],
      [5000, "600px"],
    ] as const) {
      act(() => {
        window.dispatchEvent(new MouseEvent("mousemove", { clientX: x }));
      });
      expect(sidebar().style.width).toBe(shown);
    }
    expect(widths).toEqual([]);
    act(() => {
      window.dispatchEvent(new MouseEvent("mouseup", { clientX: 5000 }));
    });
    expect(widths).toEqual([600]);
    act(() => {
      window.dispatchEvent(new MouseEvent("mousemove", { clientX: 400 }));
      window.dispatchEvent(new MouseEvent("mouseup", { clientX: 400 }));
    });
    expect(widths).toEqual([600]);
    render(600);
    expect(sidebar().style.width).toBe("600px");
  });

  it("lists a long document once it is read ahead, drawing only the rows near the visible part", async () => {
    show(Array.from({ length: 2000 }, (_, i) => `<h2>Heading ${i}</h2><p>text ${i}</p>`).join(""));
    expect(items()).toHaveLength(0);
    for (let wait = 0; wait < 500 && items().length === 0; wait += 1) {
      await act(() => new Promise((resolve) => setTimeout(resolve, 5)));
    }
    const list = container.querySelector<HTMLElement>(".outline-list")!;
    expect(items().length).toBeGreaterThan(10);
    expect(items().length).toBeLessThan(100);
    expect(items()[0].textContent).toBe("Heading 0");
    act(() => {
      list.scrollTop = 1500 * 28;
      list.dispatchEvent(new Event("scroll"));
    });
    const texts = items().map((item) => item.textContent);
    expect(texts).toContain("Heading 1500");
    expect(texts).not.toContain("Heading 0");
    expect(items().length).toBeLessThan(100);
    act(() =>
      items()
        .find((item) => item.textContent === "Heading 1500")!
        .click(),
    );
    expect(editor.state.doc.resolve(editor.state.selection.from).parent.textContent).toBe("Heading 1500");
  });
});
