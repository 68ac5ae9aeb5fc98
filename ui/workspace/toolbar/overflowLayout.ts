// Which toolbar items fit in the row and which go into the "»" panel, from the items' natural widths.

/** Space between neighbouring items, in pixels. */
export const ITEM_GAP = 4;
/** The overflow button's width and the gap before it. */
export const OVERFLOW_BUTTON_WIDTH = 34;
export const OVERFLOW_BUTTON_GAP = 8;

/** One item of the flattened toolbar: its natural width and whether it is a divider between groups. */
export interface MeasuredItem {
  readonly width: number;
  readonly divider: boolean;
}

/** The items shown in the row (indices, in order) and those in the overflow panel (without dividers). */
export interface ToolbarSplit {
  readonly visible: readonly number[];
  readonly overflow: readonly number[];
}

/**
 * Everything fits: all items show. Otherwise the row keeps the leading items that fit beside the
 * overflow button, never ending with a divider, and the rest (dividers dropped) go to the panel.
 */
export function splitToolbarItems(items: readonly MeasuredItem[], available: number): ToolbarSplit {
  const needed = items.reduce((sum, item) => sum + item.width, 0) + ITEM_GAP * Math.max(0, items.length - 1);
  const all = items.map((_, index) => index);
  if (needed <= available) return { visible: all, overflow: [] };
  const budget = available - OVERFLOW_BUTTON_WIDTH - OVERFLOW_BUTTON_GAP;
  let count = 0;
  let running = 0;
  while (count < items.length) {
    const next = running + (count > 0 ? ITEM_GAP : 0) + items[count].width;
    if (next > budget) break;
    running = next;
    count += 1;
  }
  let shown = count;
  while (shown > 0 && items[shown - 1].divider) shown -= 1;
  return {
    visible: all.slice(0, shown),
    overflow: all.slice(count).filter((index) => !items[index].divider),
  };
}
