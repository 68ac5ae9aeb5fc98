import { wheelZoomDirection } from "./editorZoom";

/** What the page-wide Ctrl + wheel listener needs to know and do. */
export interface ZoomWheelOptions {
  /** Whether the wheel turned over the editor viewport (the scrolling editor area or the start screen). */
  isOverEditorViewport(target: EventTarget | null): boolean;
  /** Moves the zoom one level: +1 in, -1 out. */
  step(direction: 1 | -1): void;
  /** Runs `callback` before the next paint; the page's `requestAnimationFrame` by default. */
  nextFrame?(callback: () => void): void;
}

/** True for a target inside the editor's scroll container or the start screen in its place. */
export function isInsideEditorViewport(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(".editor-wrapper") !== null;
}

/**
 * Listens to every wheel turn of the page. With Ctrl held the web view's own page zoom is always
 * suppressed; over the editor viewport the editor zoom moves one level, at most once per frame, since
 * a trackpad sends a burst of small turns for one gesture. Answers the function that stops listening.
 */
export function listenForZoomWheel(target: Window, options: ZoomWheelOptions): () => void {
  const nextFrame = options.nextFrame ?? ((callback: () => void) => void target.requestAnimationFrame(callback));
  let steppedThisFrame = false;
  const onWheel = (event: WheelEvent) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    const direction = wheelZoomDirection(event.deltaY);
    if (direction === 0 || steppedThisFrame || !options.isOverEditorViewport(event.target)) return;
    steppedThisFrame = true;
    nextFrame(() => {
      steppedThisFrame = false;
    });
    options.step(direction);
  };
  // Not passive: the page zoom can only be suppressed by a listener that may cancel the event.
  target.addEventListener("wheel", onWheel, { passive: false });
  return () => target.removeEventListener("wheel", onWheel);
}
