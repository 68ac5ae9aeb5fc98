import { describe, expect, it } from "vitest";
import { splitToolbarItems, type MeasuredItem } from "./overflowLayout";

const button = (width = 30): MeasuredItem => ({ width, divider: false });
const divider: MeasuredItem = { width: 1, divider: true };
// Two groups of three 30-pixel buttons: 6 × 30 + 1 + 6 gaps of 4 = 205 pixels.
const items = [button(), button(), button(), divider, button(), button(), button()];

describe("splitToolbarItems", () => {
  it.each([
    ["everything fits exactly", 205, [0, 1, 2, 3, 4, 5, 6], []],
    ["one pixel short: the last two make room for the overflow button", 204, [0, 1, 2, 3, 4], [5, 6]],
    [
      "the row would end with a divider: it is dropped, and never goes to the panel",
      42 + 30 * 3 + 8 + 1 + 4,
      [0, 1, 2],
      [4, 5, 6],
    ],
    ["nothing fits beside the overflow button", 50, [], [0, 1, 2, 4, 5, 6]],
  ])("%s", (_case, available, visible, overflow) => {
    expect(splitToolbarItems(items, available)).toEqual({ visible, overflow });
  });

  it("shows nothing and hides nothing for an empty toolbar", () => {
    expect(splitToolbarItems([], 0)).toEqual({ visible: [], overflow: [] });
  });
});
