import { describe, expect, it } from "vitest";
import { drawsInPart, initialWindow, MAX_WINDOW_BLOCKS, nextWindow, WINDOW_MARGIN, WINDOW_SLACK } from "./blockWindow";

describe("the drawn window", () => {
  it.each([
    [
      "keeps a window the view is well inside",
      { first: 100, last: 200 },
      { first: 130, last: 160 },
      { first: 100, last: 200 },
    ],
    [
      "moves once the view nears the end",
      { first: 100, last: 200 },
      { first: 170, last: 200 - WINDOW_SLACK + 1 },
      { first: 170 - WINDOW_MARGIN, last: 200 - WINDOW_SLACK + 1 + WINDOW_MARGIN },
    ],
    [
      "moves once the view nears the start",
      { first: 100, last: 200 },
      { first: 105, last: 130 },
      { first: 105 - WINDOW_MARGIN, last: 130 + WINDOW_MARGIN },
    ],
    [
      "jumps to a far place",
      { first: 0, last: 80 },
      { first: 900, last: 920 },
      { first: 900 - WINDOW_MARGIN, last: 920 + WINDOW_MARGIN },
    ],
    ["is cut at the document's ends", null, { first: 2, last: 990 - 1 }, { first: 0, last: 999 }],
    ["keeps a window at the very start", { first: 0, last: 60 }, { first: 0, last: 20 }, { first: 0, last: 60 }],
    [
      "shrinks a window grown too large",
      { first: 0, last: MAX_WINDOW_BLOCKS + 10 },
      { first: 40, last: 60 },
      { first: 0, last: 60 + WINDOW_MARGIN },
    ],
  ])("%s", (_name, current, visible, expected) => {
    expect(nextWindow(current, visible, 1000)).toEqual(expected);
  });

  it("starts a little before the selection's block and stays inside the document", () => {
    expect(initialWindow(0, 1000).first).toBe(0);
    const around = initialWindow(500, 1000);
    expect(around.first).toBeLessThan(500);
    expect(around.last).toBeGreaterThan(500 + 20);
    expect(initialWindow(995, 1000).last).toBe(999);
  });

  it("draws in part from a number of blocks on, and whole again only well below it", () => {
    expect([drawsInPart(399, false), drawsInPart(400, false), drawsInPart(250, true), drawsInPart(199, true)]).toEqual([
      false,
      true,
      true,
      false,
    ]);
  });
});
