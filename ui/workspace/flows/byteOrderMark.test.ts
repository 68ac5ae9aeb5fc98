import { describe, expect, it } from "vitest";
import { splitByteOrderMark, withByteOrderMark } from "./byteOrderMark";

describe("the byte-order mark of a file", () => {
  it.each([
    ["\uFEFF# Title\n", "# Title\n", true],
    ["\uFEFF", "", true],
    ["\uFEFF\uFEFFtext", "\uFEFFtext", true],
    ["# Title\n", "# Title\n", false],
    ["text \uFEFF inside", "text \uFEFF inside", false],
    ["", "", false],
  ])("%j is %j with the mark %s, and is written back as it was", (content, text, hasByteOrderMark) => {
    expect(splitByteOrderMark(content)).toEqual({ text, hasByteOrderMark });
    expect(withByteOrderMark(text, hasByteOrderMark)).toBe(content);
  });
});
