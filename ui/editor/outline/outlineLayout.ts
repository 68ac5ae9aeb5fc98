// The sizes of the outline sidebar: its width limits and the indent of its entries.

/** The narrowest the outline sidebar can be dragged, in pixels. */
export const MIN_OUTLINE_WIDTH = 150;
/** The widest the outline sidebar can be dragged, in pixels. */
export const MAX_OUTLINE_WIDTH = 600;

/** A sidebar width kept between the narrowest and the widest. */
export function clampOutlineWidth(width: number): number {
  return Math.min(MAX_OUTLINE_WIDTH, Math.max(MIN_OUTLINE_WIDTH, width));
}

/** The sidebar width for a pointer at `pointerX` when the sidebar's left edge is at `left`. */
export function draggedOutlineWidth(pointerX: number, left: number): number {
  return clampOutlineWidth(pointerX - left);
}

/** The left padding of an entry of this level: 12 pixels, and 14 more per level below the first. */
export function entryIndent(level: number): number {
  return 12 + (level - 1) * 14;
}

/** Every row of the list has this height, so the rows near its visible part are found by arithmetic. */
export const OUTLINE_ROW_HEIGHT = 28;
