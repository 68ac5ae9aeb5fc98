import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { normalizeMarkdown, normalizeMarkdownPiece } from "./normalizeMarkdown";

// The line clean-up of saved text: prose lines lose trailing blanks and empty-line runs, the lines
// of fenced code are kept exactly wherever the fence stands.
const CASES: [name: string, text: string, normalized: string][] = [
  ["empty text", "", "\n"],
  ["line ends, blank runs and trailing blanks in prose", "a  \r\n\r\n\r\nb\t\rc\n\n\n", "a\n\nb\nc\n"],
  [
    "a checked box written with a capital X",
    "- [X] a\n\n> 1. [X] b\n\n[X] c \\[X] d",
    "- [x] a\n\n> 1. [x] b\n\n[X] c \\[X] d\n",
  ],
  ["code at the top level", "```js\n[X]  \n\n\n```\n\n\n", "```js\n[X]  \n\n\n```\n"],
  ["code in a list item", "- ```\n  a  \n\n\n     \n  ```\n  b  ", "- ```\n  a  \n\n\n     \n  ```\n  b\n"],
  ["code in a quote", "> ~~~\n> a\t\n>\n>\n> ~~~\n>\n>\n> b ", "> ~~~\n> a\t\n>\n>\n> ~~~\n>\n>\n> b\n"],
  [
    "code in a quote in a list item",
    "10. > ```\n    > a  \n    >\n    >\n    > ```",
    "10. > ```\n    > a  \n    >\n    >\n    > ```\n",
  ],
  ["a shorter run does not close a fence", "````\n```\n\n\n````\nx  ", "````\n```\n\n\n````\nx\n"],
  ["a line outside the item ends its fence", "- ```\n  a  \n\n\nb  \n\n\nc", "- ```\n  a  \n\n\nb\n\nc\n"],
  ["backticks after a fence make a code span", "```a` \n\n\nb", "```a`\n\nb\n"],
  ["an unclosed fence runs to the end", "```\na  \n\n\n", "```\na  \n"],
];

describe("normalizeMarkdown", () => {
  it.each(CASES)("%s", (_, text, normalized) => {
    expect(normalizeMarkdown(text)).toBe(normalized);
  });
});

describe("normalizeMarkdownPiece", () => {
  it("normalises pieces that, joined by empty lines, give the whole text's normalised form", () => {
    const LINES = ["a  ", "", "   ", "```js", "```", "- ```", "  x  ", "> ~~~", "> ~~~", ">", "- [X] t", "\ufeffb"];
    const piece = fc.array(fc.constantFrom(...LINES), { minLength: 1, maxLength: 6 }).map((lines) => lines.join("\n"));
    fc.assert(
      fc.property(fc.array(piece, { maxLength: 6 }), (pieces) => {
        const forms = pieces.map(normalizeMarkdownPiece);
        if (forms.some((form) => form === null)) return;
        const texts = forms.map((form) => form!.text).filter((text) => text !== "");
        const start = texts.length > 0 && forms[0]!.startsWithEmptyLine ? "\n" : "";
        expect(start + texts.join("\n\n") + "\n").toBe(normalizeMarkdown(pieces.join("\n\n")));
      }),
      { numRuns: 2000 },
    );
  });

  it("gives no form for a piece that leaves a fence open", () => {
    expect(normalizeMarkdownPiece("text\n\n```\ncode")).toBeNull();
    expect(normalizeMarkdownPiece(" \t\n\n```\ncode  \n```\n\n")).toEqual({
      text: "```\ncode  \n```",
      startsWithEmptyLine: true,
    });
  });
});
