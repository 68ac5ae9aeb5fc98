import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { SourceEditor, type SourceEditorProps } from "./SourceEditor";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;
let reports: [number, number][];
let changes: string[];

function render(props: Partial<SourceEditorProps>) {
  act(() =>
    root.render(
      <SourceEditor
        text="first line\nsecond line\n"
        documentRevision={1}
        focusOnLoad={true}
        cursor={0}
        scrollTop={0}
        readOnly={false}
        onChange={(text) => changes.push(text)}
        onReportCursor={(cursor, scrollTop) => reports.push([cursor, scrollTop])}
        {...props}
      />,
    ),
  );
  return container.querySelector("textarea")!;
}

beforeEach(() => {
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  reports = [];
  changes = [];
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

describe("the source text area", () => {
  it("is a plain text area without spell checking or wrapping, named for assistive technology", () => {
    const area = render({});
    expect(area.className).toBe("source-editor");
    expect(area.getAttribute("aria-label")).toBe("Markdown source");
    expect(area.getAttribute("spellcheck")).toBe("false");
    expect(area.getAttribute("wrap")).toBe("off");
    expect(render({ readOnly: true }).readOnly).toBe(true);
  });

  it("puts caret and focus back when another text is loaded, and only then", () => {
    const area = render({ cursor: 5, documentRevision: 1 });
    expect(document.activeElement).toBe(area);
    expect([area.selectionStart, area.selectionEnd]).toEqual([5, 5]);
    area.setSelectionRange(2, 2);
    render({ cursor: 5, documentRevision: 1, text: "first line\nsecond line\nmore" });
    expect(area.selectionStart).not.toBe(5);
    render({ cursor: 12, documentRevision: 2 });
    expect([area.selectionStart, area.selectionEnd]).toEqual([12, 12]);
  });

  it("leaves the focus where it is when a text is loaded without taking it", () => {
    const button = document.createElement("button");
    container.before(button);
    button.focus();
    const area = render({ cursor: 5, documentRevision: 1, focusOnLoad: false });
    render({ cursor: 7, documentRevision: 2, focusOnLoad: false });
    expect(document.activeElement).toBe(button);
    expect([area.selectionStart, area.selectionEnd]).toEqual([7, 7]);
    button.remove();
  });

  it("reports the active end of the selection", () => {
    const area = render({});
    const keyUp = () =>
      act(() => {
        area.dispatchEvent(new KeyboardEvent("keyup", { bubbles: true }));
      });
    area.setSelectionRange(3, 9, "backward");
    keyUp();
    expect(reports.at(-1)).toEqual([3, 0]);
    area.setSelectionRange(3, 9, "forward");
    keyUp();
    expect(reports.at(-1)).toEqual([9, 0]);
  });
});
