// Which top-level blocks of a large document are drawn in full. The rest are drawn as empty boxes of
// about their height, so the page builds, styles and lays out only what is near the view.

/** Inclusive range of top-level block indices. */
export interface BlockRange {
  readonly first: number;
  readonly last: number;
}

/** Blocks drawn in full on each side of the visible ones. */
export const WINDOW_MARGIN = 40;
/** The drawn range moves only once the view comes this close to its edge. */
export const WINDOW_SLACK = 10;
/** Blocks drawn from the selection's block on when nothing has been laid out yet. */
export const INITIAL_BLOCKS = 60;
/** More drawn blocks than this (a large paste) start the range again from the selection. */
export const MAX_WINDOW_BLOCKS = 600;

/** Documents with at least this many top-level blocks draw only part of them… */
export const DRAW_IN_PART_FROM = 400;
/** …until they shrink below this many. */
export const DRAW_ALL_BELOW = 200;

export function drawsInPart(blockCount: number, drewInPart: boolean): boolean {
  return drewInPart ? blockCount >= DRAW_ALL_BELOW : blockCount >= DRAW_IN_PART_FROM;
}

/** The range to draw when nothing has been laid out yet: from a little before `around` on. */
export function initialWindow(around: number, blockCount: number): BlockRange {
  return clamp({ first: around - WINDOW_MARGIN / 4, last: around + INITIAL_BLOCKS }, blockCount);
}

/**
 * The range to draw once `visible` blocks are on screen: the current one while the view stays well
 * inside it, else the visible blocks with a margin on each side.
 */
export function nextWindow(current: BlockRange | null, visible: BlockRange, blockCount: number): BlockRange {
  if (current) {
    const needFirst = Math.max(0, visible.first - WINDOW_SLACK);
    const needLast = Math.min(blockCount - 1, visible.last + WINDOW_SLACK);
    const span = current.last - current.first + 1;
    if (current.first <= needFirst && current.last >= needLast && span <= MAX_WINDOW_BLOCKS) return current;
  }
  return clamp({ first: visible.first - WINDOW_MARGIN, last: visible.last + WINDOW_MARGIN }, blockCount);
}

function clamp(range: BlockRange, blockCount: number): BlockRange {
  const last = Math.max(0, blockCount - 1);
  return { first: Math.min(Math.max(0, range.first), last), last: Math.min(Math.max(0, range.last), last) };
}
