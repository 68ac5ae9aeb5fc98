import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { useEditorZoom, type EditorZoom } from "./useEditorZoom";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;
let zoom: EditorZoom;

function Probe() {
  zoom = useEditorZoom();
  return <div className="editor-wrapper" />;
}

beforeEach(() => {
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  act(() => root.render(<Probe />));
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

describe("the editor zoom state", () => {
  it("starts at 100 %, offers the levels and selects only listed ones", () => {
    expect(zoom.level).toBe(100);
    expect(zoom.levels).toEqual([50, 75, 90, 100, 110, 125, 150, 175, 200]);
    act(() => zoom.select(175));
    expect(zoom.level).toBe(175);
    for (const level of [180, 0, 1.75, Number.NaN]) act(() => zoom.select(level));
    expect(zoom.level).toBe(175);
  });

  it("steps with Ctrl + plus and minus, goes back to 100 % with Ctrl + 0, and ignores keys in a dialog", () => {
    const press = (key: string, target: Element = document.body, ctrlKey = true) => {
      const event = new KeyboardEvent("keydown", { key, ctrlKey, bubbles: true, cancelable: true });
      act(() => void target.dispatchEvent(event));
      return event.defaultPrevented;
    };
    expect(press("=")).toBe(true);
    press("+");
    expect(zoom.level).toBe(125);
    press("-");
    expect(zoom.level).toBe(110);
    expect(press("-", document.body, false)).toBe(false);
    expect(zoom.level).toBe(110);
    const dialog = document.createElement("div");
    dialog.setAttribute("role", "dialog");
    document.body.append(dialog);
    expect(press("0", dialog)).toBe(false);
    expect(zoom.level).toBe(110);
    dialog.remove();
    press("0");
    expect(zoom.level).toBe(100);
  });

  it("steps on Ctrl + wheel over the editor and lets go of the page when unmounted", () => {
    const wheel = () => {
      const event = new WheelEvent("wheel", { deltaY: -100, ctrlKey: true, bubbles: true, cancelable: true });
      act(() => void container.querySelector(".editor-wrapper")!.dispatchEvent(event));
      return event.defaultPrevented;
    };
    expect(wheel()).toBe(true);
    expect(zoom.level).toBe(110);
    act(() => root.unmount());
    root = createRoot(container);
    container.innerHTML = '<div class="editor-wrapper"></div>';
    expect(wheel()).toBe(false);
  });
});
