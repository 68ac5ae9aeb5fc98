import type { EditorView } from "@tiptap/pm/view";

// Where the browser has no scroll anchoring (WebKit), ProseMirror keeps the view steady after each
// update itself: it measures an element near the top of the view before the update and again after
// it, and scrolls by the difference. It does so only when the editor's style has no `overflowAnchor`.
// Right after the DOM of a whole new document is written, that second measurement lays the whole
// document out at once, ahead of its first frame, and every later update before that frame (the
// editor becoming editable again after a tab switch) lays it out once more. A freshly loaded document
// has no position to keep, so until the next frame the editor reports anchoring and ProseMirror
// measures nothing; the frame then lays the document out once.
export function skipScrollPreservationUntilNextFrame(view: EditorView): void {
  // The DOM typings know the property; WebKit has none.
  const style = view.dom.style as unknown as { overflowAnchor?: string };
  if (style.overflowAnchor != null || typeof requestAnimationFrame !== "function") return;
  Object.defineProperty(style, "overflowAnchor", { configurable: true, value: "auto" });
  requestAnimationFrame(() => {
    delete style.overflowAnchor;
  });
}
