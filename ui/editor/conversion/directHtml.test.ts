import fc from "fast-check";
import type { Root } from "mdast";
import { describe, expect, it } from "vitest";
import { sampleMarkdown } from "../../../bench/conversion/page/sampleMarkdown";
import { compareWriters, READERS, type Reader } from "./directHtmlComparison";
import { collectedMarkdown } from "./markdownCorpus";
import { readWithRemark, writeHtml, writeHtmlInOneWalk, writeHtmlWithUnified } from "./markdownToHtml";

// The HTML written in one walk must be the unified path's to the byte, for the trees of both readers;
// a tree it leaves to unified must still come out the same through `writeHtml`. (The fast reading's
// own tests compare it, and so this walk, with remark and unified on their traps and generated text;
// directHtmlHostile.test.ts takes the hostile documents.)

/** Whether the walk wrote the HTML of the text's tree itself; fails where it differs from unified's. */
function writtenAlike(markdown: string, read: Reader, label = JSON.stringify(markdown.slice(0, 200))): boolean {
  const { written, difference } = compareWriters(markdown, read);
  expect(difference, label).toBeUndefined();
  return written;
}

const CASES = [
  // What the HTML escapes in text and in attribute values.
  "a < b & c > d \"e\" 'f' `g` &amp; &lt; &#0; \u00a0",
  '[l](<u?a=1&b="2"\'`>) [m](/x \'t&"`<\') ![i<&"\'`>](/y "&")',
  "[a](<u v%20%zz é💡\u{1f600}>) ![](</a b>) [e]() <https://x.y/?a&b> www.x.y/a&b",
  "```a&b\"c'`d meta <x>\n<x> & y\n```\n\n```\n```\n\n~~~ \n  z\n~~~",
  // Hard breaks, and the spaces and tabs after them.
  "a  \n   b\\\n\tc  \n  *d*  \n  `  e`\\\n  [ f](g)  \n<b>x</b>  h\n",
  "*a  \n   b*  \n**  c**  \n ![i](j)  \n   k\n\n# a\\\n\n  \\\nb",
  "a \n b\t\n\tc\n\n`a\nb` `c\r\nd`\n\n- a  \n  b",
  // Paragraphs and headings that show nothing, with raw HTML around them.
  "<b></b>  \n<i></i>\n\n# <b></b>\n\n## *  *\n\n[](x)\n\n<div>\nblock\n</div>\n\n<!-- c -->\n\ntext <span>in</span> line",
  "> <div>\n\n>\n\n> <b></b>\n> a\n\n> ***\n> <b></b>\n\n- <b></b>\n\n- <b></b>\n\n  ***",
  // Task lists: all, mixed with plain items, ordered, loose, opening with other blocks, nested.
  "- [ ] a\n- b\n- [x] c\n\n3. [x] a\n4. b\n5. c\n6. [ ] d\n\n0. a\n1. [ ] b\n2. c\n",
  "- [x] a\n\n- [ ] b\n\n  c\n- d\n\n* [ ]\n* [x]  \n\n- [ ] ```\n  code\n  ```\n- [x] > q\n- [ ] # h",
  "- [ ] a\n  - [x] b\n  - c\n    1. [ ] d\n\n- a\n- [x] b\n\n  [ ] c\n",
  // Lists: tight and loose, empty items, nested, numbers, items of several blocks.
  "-\n-\n- \n  a\n\n1. a\n\n   b\n2. c\n\n7) x\n8) y\n\n- a\n  - b\n\n    c\n- d\n\n- a\n  ***\n  b\n  # c\n  d",
  "- <div>x</div>\n- a\n  <!-- c -->\n  b\n\n1. ```\n   x\n   ```\n2. > q\n\n   > r\n3. | a |\n   | - |\n   | b |",
  // Tables: alignment, ragged rows, empty cells and cells that show nothing.
  "| a | b | c |\n| :-: | --: | :- |\n| 1 |\n| 1 | 2 | 3 | 4 |\n| `  ` | <br> | [](x) |\n| &#32; |  | *  * |",
  "| a |\n| - |\n\n|a|b|\n|-|-|\n|\\|| **x**  |",
  // Links and images by reference, definitions in quotes and lists, the first of a label winning.
  '[a][r] ![b][R] [r] [c][]\n\n[r]: /u "T"\n[R]: /v\n[c]: </w x> \'&"\'\n\n> [q]: /q\n\n- [i]: /i\n\n[q] [i]',
  // Quotes, rules, headings, setext headings, entities, carriage returns, NUL.
  ">\n\n> a\n>\n> b\n\n***\n---\n___\n\nSetext\n===\n\n# a #\n\n###### six\n\na\rb\r\n\r\nc\u0000d",
  // Nesting deep enough to be flattened, and just under it.
  "*".repeat(70) + "a" + "*".repeat(70) + "\n\n" + "_a ".repeat(40) + "b" + " a_".repeat(40),
  "> ".repeat(120) +
    "deep *a **b** c*\n\n" +
    Array.from({ length: 130 }, (_, i) => "  ".repeat(i) + "- [ ] x").join("\n"),
  "> ".repeat(61) + "*a*\n\n" + "> ".repeat(62) + "*a*\n\n" + "> ".repeat(63) + "**a**",
];

// Pieces of Markdown around what the writing turns on: escapes, breaks, marks, task items, tables.
const INLINE_PIECES = [
  "a",
  " ",
  "  \n",
  "\\\n",
  "\n",
  "\t",
  "<",
  "&",
  '"',
  "'",
  "`",
  "*",
  "_",
  "~~",
  "**b**",
  "[l](u)",
];
const INLINE_MORE = ["![i](s 't')", "`c`", "<b>", "&amp;", "\u00a0", "[r]", "[^1]", "x"];
const LINE_STARTS = ["", "", "- ", "- [ ] ", "- [x] ", "1. ", "3) ", "> ", "# ", "  ", "    ", "| ", "|-|", "```"];
const inlineText = fc
  .array(fc.constantFrom(...INLINE_PIECES, ...INLINE_MORE), { maxLength: 12 })
  .map((p) => p.join(""));
const markdownText = fc
  .array(
    fc.oneof(
      fc.tuple(fc.constantFrom(...LINE_STARTS), inlineText).map(([s, t]) => s + t),
      fc.constant(""),
    ),
    {
      maxLength: 16,
    },
  )
  .map((lines) => lines.join("\n") + "\n");

describe("the HTML written in one walk", () => {
  it.each(READERS)("is unified's for the cases that matter, read by %s", (_name, read) => {
    for (const markdown of CASES) expect(writtenAlike(markdown, read), JSON.stringify(markdown)).toBe(true);
  });

  it.each(READERS)(
    "is unified's for generated text, read by %s",
    (_name, read) => {
      fc.assert(
        fc.property(markdownText, (markdown) => {
          writtenAlike(markdown, read);
        }),
        { numRuns: 2000 },
      );
    },
    120_000,
  );

  it("is unified's for every Markdown file among the installed packages, read by both readers", () => {
    const files = collectedMarkdown({ files: /\.(md|markdown)$/i, depth: 10, maxBytes: Infinity });
    expect(files.length).toBeGreaterThan(700);
    let written = 0;
    for (const { name, text } of files) {
      for (const [reader, read] of READERS) if (writtenAlike(text, read, `${name}, read by ${reader}`)) written += 1;
    }
    // Only files with footnotes (or nodes of other kinds) go the unified way.
    expect(written).toBeGreaterThan(files.length * 2 * 0.95);
  }, 300_000);

  it("is unified's for the benchmark documents, read by both readers", () => {
    for (const seed of [1, 2]) {
      expect(writtenAlike(sampleMarkdown(2_000_000, seed), READERS[1][1], `2 MB sample ${seed}`)).toBe(true);
      expect(writtenAlike(sampleMarkdown(300_000, seed), readWithRemark, `300 KB sample ${seed}`)).toBe(true);
    }
  }, 120_000);

  it("is unified's for trees of shapes the readers seldom make", () => {
    const text = (value: string) => ({ type: "text" as const, value });
    const paragraph = (value: string) => ({ type: "paragraph" as const, children: [text(value)] });
    const trees: (() => Root)[] = [
      () => ({
        type: "root",
        children: [
          {
            type: "paragraph",
            children: [
              { type: "link", url: "/a\u0000b", title: "t\u0000\"&'`<", children: [text("x")] },
              { type: "image", url: "", alt: "a\u0000`", title: null },
              { type: "image", url: "/i", alt: null },
            ],
          },
          { type: "code", lang: "js\u0000x", meta: "m", value: "a\u0000<" },
          { type: "code", lang: " py", meta: null, value: "" },
        ],
      }),
      () => ({
        type: "root",
        children: [
          { type: "list", ordered: false, start: 4, spread: false, children: [] },
          { type: "list", ordered: false, start: 4, children: [{ type: "listItem", children: [paragraph("a")] }] },
          {
            type: "list",
            ordered: true,
            start: 0,
            spread: null,
            children: [
              { type: "listItem", spread: null, checked: true, children: [{ type: "thematicBreak" }, paragraph("b")] },
              { type: "listItem", spread: null, children: [paragraph("c"), paragraph("d")] },
              { type: "listItem", checked: false, children: [] },
            ],
          },
          { type: "table", align: null, children: [] },
          {
            type: "table",
            align: ["left"],
            children: [
              {
                type: "tableRow",
                children: [
                  { type: "tableCell", children: [text("h")] },
                  { type: "tableCell", children: [text("x")] },
                ],
              },
            ],
          },
          {
            type: "table",
            align: ["center", null, "right"],
            children: [
              { type: "tableRow", children: [] },
              { type: "tableRow", children: [{ type: "tableCell", children: [text(" ")] }] },
            ],
          },
        ],
      }),
    ];
    for (const tree of trees) expect(writeHtmlInOneWalk(tree())).toBe(writeHtmlWithUnified(tree()));
  });

  it("leaves footnotes and nodes of its own HTML to unified, which writes the same", () => {
    const footnotes = readWithRemark("a[^1] b[^x]\n\n[^1]: note *n*\n[^x]: other\n");
    expect(writeHtmlInOneWalk(footnotes)).toBeUndefined();
    expect(writeHtml(footnotes)).toBe(
      writeHtmlWithUnified(readWithRemark("a[^1] b[^x]\n\n[^1]: note *n*\n[^x]: other\n")),
    );
    const named = (): Root => ({
      type: "root",
      children: [{ type: "paragraph", data: { hName: "section" }, children: [{ type: "text", value: "a" }] }],
    });
    expect(writeHtmlInOneWalk(named())).toBeUndefined();
    expect(writeHtml(named())).toBe(writeHtmlWithUnified(named()));
  });
});
