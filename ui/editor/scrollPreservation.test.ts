import { EditorState } from "@tiptap/pm/state";
import { EditorView } from "@tiptap/pm/view";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createEditorSchema } from "./schema/editorSchema";
import { skipScrollPreservationUntilNextFrame } from "./scrollPreservation";

const schema = createEditorSchema();
let frames: FrameRequestCallback[] = [];
let view: EditorView;
let restoreAnchoring = () => {};

/** Takes `overflowAnchor` off the page's style objects, as in WebKit, which has no scroll anchoring. */
function removeScrollAnchoring(): void {
  let owner: object | null = document.createElement("div").style;
  while (owner && !Object.prototype.hasOwnProperty.call(owner, "overflowAnchor")) owner = Object.getPrototypeOf(owner);
  if (!owner) return;
  const found = owner;
  const descriptor = Object.getOwnPropertyDescriptor(found, "overflowAnchor")!;
  delete (found as { overflowAnchor?: string }).overflowAnchor;
  restoreAnchoring = () => Object.defineProperty(found, "overflowAnchor", descriptor);
}

beforeEach(() => {
  frames = [];
  removeScrollAnchoring();
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => frames.push(callback));
  document.elementFromPoint = () => null;
  view = new EditorView(document.body.appendChild(document.createElement("div")), {
    state: EditorState.create({ schema }),
  });
});

afterEach(() => {
  view.destroy();
  restoreAnchoring();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const nextFrame = () => frames.splice(0).forEach((callback) => callback(0));

/** How often ProseMirror measures the editor while it writes a paragraph. */
function measurementsOfAnEdit(): number {
  const measure = vi.spyOn(view.dom, "getBoundingClientRect");
  view.dispatch(view.state.tr.insert(0, schema.nodes.paragraph.create(null, schema.text("x"))));
  const count = measure.mock.calls.length;
  measure.mockRestore();
  return count;
}

describe("skipping ProseMirror's scroll preservation while a document loads", () => {
  it("measures nothing until the next frame, then as before", () => {
    expect(measurementsOfAnEdit()).toBeGreaterThan(0);
    skipScrollPreservationUntilNextFrame(view);
    expect(measurementsOfAnEdit()).toBe(0);
    expect(measurementsOfAnEdit()).toBe(0);
    nextFrame();
    expect(measurementsOfAnEdit()).toBeGreaterThan(0);
    expect((view.dom.style as unknown as { overflowAnchor?: string }).overflowAnchor).toBeUndefined();
  });

  it("leaves a browser with scroll anchoring of its own alone", () => {
    Object.defineProperty(view.dom.style, "overflowAnchor", { configurable: true, value: "auto" });
    skipScrollPreservationUntilNextFrame(view);
    expect(frames).toHaveLength(0);
    expect(Object.getOwnPropertyDescriptor(view.dom.style, "overflowAnchor")?.value).toBe("auto");
  });
});
