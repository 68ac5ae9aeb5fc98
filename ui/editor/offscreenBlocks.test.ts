import { describe, expect, it } from "vitest";
import { applyOffscreenBlockSkipping, SKIPS_OFFSCREEN_BLOCKS_CLASS, skipsOffscreenBlocks } from "./offscreenBlocks";

describe("skipping the layout of off-screen blocks", () => {
  it.each([
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15", false],
    [
      "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/120.0.0.0 Safari/537.36",
      true,
    ],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36", true],
    [
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36 Edg/120.0",
      true,
    ],
    ["Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0", false],
  ])("for %s is %s", (userAgent, expected) => {
    expect(skipsOffscreenBlocks(userAgent)).toBe(expected);
  });

  it("marks the page only where it pays off", () => {
    const root = document.createElement("html");
    applyOffscreenBlockSkipping(root, "Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36");
    expect(root.classList.contains(SKIPS_OFFSCREEN_BLOCKS_CLASS)).toBe(true);
    applyOffscreenBlockSkipping(
      root,
      "Mozilla/5.0 AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15",
    );
    expect(root.classList.contains(SKIPS_OFFSCREEN_BLOCKS_CLASS)).toBe(false);
  });
});
