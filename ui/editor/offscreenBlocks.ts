// Skipping the layout of blocks far outside the view (CSS content-visibility) pays off in Blink: a
// large document opens sooner and a keystroke lays out only what is near it. WebKit, the app's web
// view, lays all those blocks out again after every change of text (about 0.3 s per keystroke in a
// 1 MB document, against 3 ms with ordinary layout), so there every block is laid out normally.

export const SKIPS_OFFSCREEN_BLOCKS_CLASS = "skips-offscreen-blocks";

export function skipsOffscreenBlocks(userAgent: string): boolean {
  return /(?:Chrome|Chromium|Edg)\/\d/.test(userAgent);
}

/** Marks the page so that the editor's content CSS skips off-screen blocks where that is cheaper. */
export function applyOffscreenBlockSkipping(root: HTMLElement, userAgent = navigator.userAgent): void {
  root.classList.toggle(SKIPS_OFFSCREEN_BLOCKS_CLASS, skipsOffscreenBlocks(userAgent));
}
