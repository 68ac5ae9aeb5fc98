import { describe, expect, it } from "vitest";
import { normalizePath, samePath } from "./samePath";

describe("normalizePath", () => {
  it.each([
    ["/home/u/a.md", "/home/u/a.md"],
    ["/home/u/./a.md", "/home/u/a.md"],
    ["/home//u///a.md", "/home/u/a.md"],
    ["//home/u/a.md", "/home/u/a.md"],
    ["/home/u/docs/../a.md", "/home/u/a.md"],
    ["/home/u/a/b/../../a.md", "/home/u/a.md"],
    ["/../../a.md", "/a.md"],
    ["/home/u/a.md/", "/home/u/a.md"],
    ["/", "/"],
    ["/.", "/"],
    ["/home/u/..", "/home"],
    ["/home/u/...md", "/home/u/...md"],
    ["/home/u/back\\slash.md", "/home/u/back\\slash.md"],
    // Relative paths cannot be resolved in the page.
    ["docs/../a.md", "docs/../a.md"],
    ["./a.md", "./a.md"],
    ["", ""],
  ])("%j → %j", (path, expected) => {
    expect(normalizePath(path)).toBe(expected);
  });
});

describe("samePath", () => {
  it.each<[string | null, string | null, boolean]>([
    ["/home/u/a.md", "/home/u/a.md", true],
    ["/home/u/./a.md", "/home//u/x/../a.md", true],
    ["/home/u/a.md/", "/home/u/a.md", true],
    ["/home/u/A.md", "/home/u/a.md", false],
    ["/home/u/a\\b.md", "/home/u/a/b.md", false],
    ["a.md", "/home/u/a.md", false],
    ["a.md", "a.md", true],
    [null, "/home/u/a.md", false],
    [null, null, false],
  ])("%j and %j: %s", (a, b, same) => {
    expect(samePath(a, b)).toBe(same);
    expect(samePath(b, a)).toBe(same);
  });
});
