import { describe, expect, it } from "vitest";
import { isLineTerminator, isRegExpSpace } from "./regExpClasses";

describe("character classes", () => {
  it("agree with the regular expression engine on every UTF-16 code unit", () => {
    const disagreements: string[] = [];
    for (let code = 0; code <= 0xffff; code += 1) {
      const char = String.fromCharCode(code);
      if (isRegExpSpace(code) !== /\s/.test(char)) disagreements.push(`\\s U+${code.toString(16)}`);
      if (isLineTerminator(code) === /./.test(char)) disagreements.push(`. U+${code.toString(16)}`);
    }
    expect(disagreements).toEqual([]);
  });
});
