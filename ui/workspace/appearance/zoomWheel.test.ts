import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { isInsideEditorViewport, listenForZoomWheel } from "./zoomWheel";

describe("Ctrl + wheel over the page", () => {
  let steps: number[];
  let frames: (() => void)[];
  let stop: () => void;

  beforeEach(() => {
    document.body.innerHTML = `
      <div class="toolbar"><button>Bold</button></div>
      <div class="workspace-main">
        <aside class="outline"><a>Heading</a></aside>
        <div class="editor-wrapper"><div class="editor-zoom"><p class="text">Hello</p></div></div>
      </div>`;
    steps = [];
    frames = [];
    stop = listenForZoomWheel(window, {
      isOverEditorViewport: isInsideEditorViewport,
      step: (direction) => steps.push(direction),
      nextFrame: (callback) => frames.push(callback),
    });
  });
  afterEach(() => stop());

  const wheel = (selector: string, deltaY: number, ctrlKey = true) => {
    const event = new WheelEvent("wheel", { deltaY, ctrlKey, bubbles: true, cancelable: true });
    document.querySelector(selector)!.dispatchEvent(event);
    return event.defaultPrevented;
  };
  const nextFrame = () => frames.splice(0).forEach((callback) => callback());

  it("steps over the editor and only suppresses the page zoom elsewhere", () => {
    expect(wheel(".text", -100)).toBe(true);
    nextFrame();
    expect(wheel(".editor-wrapper", 100)).toBe(true);
    nextFrame();
    expect(steps).toEqual([1, -1]);

    expect(wheel(".toolbar button", -100)).toBe(true);
    expect(wheel(".outline a", 100)).toBe(true);
    expect(wheel(".text", 0)).toBe(true);
    expect(steps).toEqual([1, -1]);
  });

  it("leaves a wheel turn without Ctrl to the page", () => {
    expect(wheel(".text", -100, false)).toBe(false);
    expect(steps).toEqual([]);
  });

  it("takes at most one step per frame", () => {
    for (let i = 0; i < 5; i++) wheel(".text", -4);
    expect(steps).toEqual([1]);
    nextFrame();
    wheel(".text", -4);
    wheel(".text", -4);
    expect(steps).toEqual([1, 1]);
  });

  it("stops listening when asked", () => {
    stop();
    expect(wheel(".text", -100)).toBe(false);
    expect(steps).toEqual([]);
  });
});
