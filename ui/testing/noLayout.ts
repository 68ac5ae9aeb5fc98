/**
 * jsdom has no layout, and the editor asks for rectangles when it scrolls the caret into view: this gives
 * it empty ones. Setting the same stubs again is harmless, so no flag remembers that it was done.
 */
export function stubLayoutForEditor(): void {
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect = () => new DOMRect(0, 0, 0, 0);
  Element.prototype.getClientRects = () => [] as unknown as DOMRectList;
  document.elementFromPoint = () => null;
}
