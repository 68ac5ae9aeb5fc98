import { describe, expect, it } from "vitest";
import { selectedFontValue, selectedFontVariables, serializeIdentifier } from "./selectedFonts";

// Each family as the style sheet must receive it: escaped as an identifier, inside double quotes.
const cases: [family: string, quoted: string][] = [
  ["Inter", '"Inter"'],
  ["Fira Code", '"Fira\\ Code"'],
  ['My "Quoted" Font', '"My\\ \\"Quoted\\"\\ Font"'],
  ["Back\\slash Sans", '"Back\\\\slash\\ Sans"'],
  ["3270 Nerd", '"\\33 270\\ Nerd"'],
  ["-1 Mono", '"-\\31 \\ Mono"'],
  ["-", '"\\-"'],
  ["Noto Sans CJK 日本", '"Noto\\ Sans\\ CJK\\ 日本"'],
  ["tab\there", '"tab\\9 here"'],
  ["semi;colon}", '"semi\\;colon\\}"'],
];

describe("selected fonts", () => {
  it.each(cases)("escapes %j without the browser's CSS.escape", (family, quoted) => {
    expect(selectedFontValue(family, "--font-editor", serializeIdentifier)).toBe(`${quoted}, var(--font-editor)`);
    expect(selectedFontValue(family, "--font-mono", serializeIdentifier)).toBe(`${quoted}, var(--font-mono)`);
  });

  it("sets each variable from its own family and leaves an empty choice unset", () => {
    expect(selectedFontVariables("Fira Sans", 'Code "Pro"')).toEqual({
      "--selected-editor-font": '"Fira\\ Sans", var(--font-editor)',
      "--selected-code-font": '"Code\\ \\"Pro\\"", var(--font-mono)',
    });
    expect(selectedFontVariables(null, "Hack")).toEqual({ "--selected-code-font": '"Hack", var(--font-mono)' });
    expect(selectedFontVariables("", null)).toEqual({});
  });
});
