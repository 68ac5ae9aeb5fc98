import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { sampleMarkdown } from "../../../../bench/conversion/page/sampleMarkdown";
import { collectedMarkdown } from "../markdownCorpus";
import { createLossyCounter } from "../lossyContent";
import { markdownToHtml, markdownToHtmlWithRemark, readWithRemark } from "../markdownToHtml";
import { fastMarkdownToMdast } from "./fastMarkdownToMdast";

// The fast reading must give exactly the HTML remark gives, for every text: where it cannot be sure
// it hands the text to remark. Checked over hand-picked traps, generated text and real files.

function expectSameAsRemark(markdown: string): void {
  expect(markdownToHtml(markdown), `input ${JSON.stringify(markdown)}`).toBe(markdownToHtmlWithRemark(markdown));
  // What the editor would lose is counted on the tree: the fast reading's must count the same.
  const fast = createLossyCounter();
  fast.add(fastMarkdownToMdast(markdown, readWithRemark).children);
  const remark = createLossyCounter();
  remark.add(readWithRemark(markdown).children);
  expect(fast.result(), `lost content of ${JSON.stringify(markdown)}`).toEqual(remark.result());
}

/** How many characters of the text the fast reading leaves to remark. */
function charsLeftToRemark(markdown: string): number {
  let chars = 0;
  fastMarkdownToMdast(markdown, (text) => {
    chars += text.length;
    return { type: "root", children: [] };
  });
  return chars;
}

const TRAPS = [
  // Indented code right after a list, then a list that does not start at 1: remark reads that list as
  // one only when it reads the code together with the list before.
  "word word\n  1. n word\n\n\tword word\n3) word word\n",
  // A quote opening with an empty list item right after a paragraph: remark reads the marker as text.
  "word word\n> - \n",
  // A tag indented as far as code inside a list item after a quote.
  "> - word word\n  2. two word\n    <div> word\n",
  // A code span of spaces over a line end after spaces.
  "`  \n`*\n",
  // In a quote, remark reads a list as tight when a quoted blank line follows a list nested in an item.
  ">    1.  *a:*\n>        - *x*\n>        - *y*\n>\n>    2.  *b.*\n",
  "> 1. a\n>    - x\n>\n> 2. b\n",
  // remark does not start a list numbered other than 1 right after indented code.
  "    code\n\n  0. Definitions.\n",
  "    code\n\n\n2) x\n",
  "- a\n\n      code\n\n  2. x\n",
  // Check boxes in their accepted and refused forms.
  "- [ ] a\n- [x] b\n- [X] c\n",
  "- [x]\n  b\n",
  "- [ ]\n- [x]  \n- [\t] a\n- [ ]a\n",
  "1. [x] *a*\n2. [ ] `b`\n",
  "- a\n- [x] b\n\n  [ ] c\n",
  // Empty link titles, parentheses in code, strikethrough, autolink literals.
  "[a](b \"\") [c](d '') ![e](f ())\n",
  "`f()` and [x](y) `g()`\n",
  "~a~ ~~b~~ ~~~c~~~\n",
  "see www.example.com, https://x.y/z and a@b.co; [l](https://x.y) <https://x.y>\n",
  "http://localhost:7936/x and https://WWW.- and WWW.@example.com and https://a.b/c& d\n",
  "a ~b and ~/c ~ d\n\n| ~e | f |\n|-|-|\n| g | ~ |\n",
  "~~a~~ ~~b c~~. (~~d~~) ~~a ~~b~~ c~~ x~~y~~z ~~~e~~~ ~~f\n",
  "~~(_5~~._\n",
  "[![[](v)](v)](v)\n",
  // References: every form, a "[" or "(" right after one, a code span in an unclosed "[", definitions
  // in lazy lines, HTML and code.
  '[a]: /u "t"\n\nSee [a], [b][a], [a][], ![a] and [c].\n\n[b]: /v\n',
  "[a] [a]\n\n[A]: /v 't'\n",
  "[a]: /u\n\n[a][ and [a]( and [b][a]([a]\n) [b][a](([b][a]\n",
  "[`\n`\n\n[a]: /u\n",
  "1. ![b][]\n<a>\n[a]: /u\n\n[a]\n",
  "* )\n<a>\n",
  "![[]`\n`](v)\n",
  "\tword word\n\n* \n",
  "    [a]\n- \n    [a]\n\n[x]: /u\n\n- [x] word word\n",
  "> \n    [a]\n    [a]\n\n[_b c*__](u)\n",
  "- [ ] \r\nword word\r\n",
  "[a](b (c(d)) [e](f (g))\n",
  // A code span of spaces only; a list ending in an empty item before empty lines.
  "a `   ` b\n",
  "*\n  \n  \n*\n",
  // After indented code, a quote opening with an empty item; indented lines after a paragraph and a list.
  "    word word\n\n> - \n",
  "word word\n   1. n word\n\n    word word\n\tword word\n",
  // Tables: escaped pipes, ragged rows, alignment, tables right after a paragraph.
  "| a | b |\n|:-|-:|\n| `x\\|y` | 2 |\n",
  "| a | b | c |\n| :-: | --- | - |\n| 1 |\n| 1 | 2 | 3 | 4 |\n",
  "para\n| a |\n| - |\n| b |\n",
  "| a |\n| - |\nnot a row\n- list\n",
  // Fence lines markdown-it takes for a table's rows, the fence running on past the table.
  "```a|\n|-|\n| b\n\n```c\nd\n```\n\ne\n",
  "| a |\n| - |\n```\n\nb |\n```\n",
  // Tabs, BOM, carriage returns, NUL, definitions, footnotes, HTML.
  "-\ta\n\n\t- b\n\n\tcode\n",
  "\ufeff# Title\n\ntext\n",
  "a\r\nb\r\n\r\n- c\r\n",
  "a\u0000b\n",
  "| a | b |\n| - | - |\n| \\***💡**1. |   |\n\n**💡**x *😀*y _𝔸_\n",
  "\u00a0a\u00a0\n\n| a | b |\n|---|:-:|\n\ufeff# \u2003|\n\n# \u00a0h\u00a0\n",
  '[r]\n\n[r]: /u "t"\n',
  // Definitions written inside code define nothing.
  "```js\nconst a = { [key]: 1 };\n```\n\n[key] and [x]\n\n    [x]: /u\n\n> ```\n> [y]: /v\n> ```\n\n[y]\n",
  "a[^1]\n\n[^1]: note\n",
  // Brackets nested deep around a link's text; a "[" before a run of backticks left open.
  "[".repeat(30) + "a" + "]".repeat(30) + "(b)\n",
  "[`*`*` and [`a` b\n",
  "**\n* *\n\n- -\n",
  "<div>\n*a*\n</div>\n\n<span>b</span> *c* <!-- d -->\n",
  // Code blocks: empty, blank lines, info strings with escapes and entities.
  "```\n```\n\n```js\n\n```\n\n~~~ py extra\nx\n~~~\n\n```a&amp;b\\c\nx\n```\n",
  "    a\n\n\n    b\n\n",
  // Loose and tight lists, nested and mixed.
  "- a\n\n- b\n- c\n",
  "1. a\n   - b\n\n     c\n2. d\n",
  "> - a\n>\n>   b\n> 1) c\n",
  // Indented lines after list items with wide markers, raw HTML in containers, code spans over lines.
  "  2. two word\n\n\tword word\n\tword word\n",
  "  1. n word\n\n    word word\n    word word\n",
  "   1. n word\n    </div> word\n",
  "> - </div> word\n    word word\n    word word\n",
  "1. word ```\n  word word\nword ```\n",
  "word ```\n    ``` word\n",
  "word word\n* 2. two word\n",
  "\n\ufeff# word\n",
  "3) ``` word\n\n\nword word\n",
  // A list not starting at 1 after what remark reads as indented code and markdown-it as a list item.
  "\tword word\n3) word word\n\n    word word\n\n2. two word\n",
  // A backtick in a link's destination, and code after it.
  "[b][a](`)\n`[a]`\n`\n",
  // Deep nesting.
  "> ".repeat(60) + "deep\n",
  Array.from({ length: 40 }, (_, i) => "  ".repeat(i) + "- x").join("\n") + "\n",
  Array.from({ length: 30 }, (_, i) => "   ".repeat(i) + `${i}. x *y*\n`).join("\n"),
  Array.from({ length: 30 }, (_, i) => "> ".repeat(i) + "- ".repeat(i % 3) + `q${i}`).join("\n") + "\n",
  Array.from({ length: 25 }, (_, i) => "  ".repeat(i) + `- a${i}\n\n` + "  ".repeat(i + 1) + "para").join("\n") + "\n",
  // Emphasis, escapes, entities, hard breaks.
  "*a **b** c* ***d*** _e_ __f__ a*b*c a_b_c \\*g\\* &copy; &#x41; &nope; h  \ni\\\nj\n",
  "Setext\n===\n\nSetext 2\n---\n\n# ATX #\n\n#no\n",
];

const BLOCK_STARTS = [
  "",
  "",
  "",
  "> ",
  "- ",
  "* ",
  "1. ",
  "3) ",
  "    ",
  "  ",
  "# ",
  "## ",
  "- [ ] ",
  "- [x] ",
  "> - ",
  "   ",
  "\t",
];
const LINE_BODIES = [
  "word",
  "Hello *world*",
  "a **b** c",
  "`code` span",
  '[link](https://x.y/z "t")',
  "![img](p.png)",
  "```",
  "```js",
  "~~~",
  "| a | b |",
  "|---|:-:|",
  "| 1 | 2 |",
  "---",
  "***",
  "===",
  "<div>",
  "</div>",
  "<b>bold</b>",
  "a  ",
  "a\\",
  "&amp; &lt;",
  "x_y_z",
  "*a",
  "b*",
  "\u00a0",
  "\ufeff#",
  "é 💡",
  "**💡**1",
  "*😀*",
  "__",
  "[x]",
  "[ ] t",
  "1. n",
  "",
  "www.a.b",
  "a@b.co",
  "~~s~~",
  "\\*",
  "<https://a.b>",
  "2. two",
  "[x]: /u",
];
// Long runs of delimiters, alone or mixed with text: both readers match emphasis the same way, however
// deep it nests.
const DELIMITER_RUNS = [
  "*".repeat(150) + "a" + "*".repeat(150),
  "_".repeat(99) + "a" + "_".repeat(101),
  "*".repeat(301),
  "a*".repeat(200) + "a",
  "a_".repeat(200),
  "*_".repeat(60) + "a" + "_*".repeat(60),
  "**a".repeat(100),
  "*".repeat(70) + "[a *b*](c) `d`" + "*".repeat(70),
  ("*".repeat(40) + "a" + "*".repeat(40) + "\n").repeat(3),
  "- " + "*".repeat(80) + "a" + "*".repeat(80) + "\n\n> " + "_".repeat(80) + "b" + "_".repeat(80),
  "[".repeat(200) + "a" + "]".repeat(2) + "(b)",
  "[".repeat(200) + "a" + "]".repeat(200) + "(b)",
  "[a".repeat(300) + "]",
  "`".repeat(300) + " x " + "`".repeat(150),
];

// Hostile families that remark reads in time growing with the square of their size: the fast
// reading takes them in linear time, and reads them as remark does at sizes where remark still finishes.
const HOSTILE_FAMILIES: [string, string][] = [
  ["brackets around a link's text", "[".repeat(3000) + "x" + "]".repeat(3000) + "(y)\n"],
  ["brackets around an image's text", "![".repeat(3000) + "x" + "]".repeat(3000) + "(y)\n"],
  ["brackets without a destination", "[".repeat(3000) + "x" + "]".repeat(3000) + "\n"],
  ["links in brackets", "[a [b](c) ".repeat(1000) + "]".repeat(1000) + "(d)\n"],
  ["brackets and links closing them", "[".repeat(2000) + "x" + "](y)".repeat(2000) + "\n"],
  ["images in images", "![".repeat(300) + "x" + "](y)".repeat(300) + "\n"],
  ["brackets and asterisks", "[*".repeat(3000) + "\n"],
  ["open links", "[x](".repeat(3000) + "\n"],
  ["a paragraph of many lines with code and spaces", "a `b` *c* d \n".repeat(3000)],
  ["struck words", "~~a~~ b ".repeat(3000) + "\n"],
  ["code spans over lines in a list", "- a `b` c \n  d `e` f\n".repeat(500)],
];

const BRACKET_PIECES = ["[", "]", "![", "(u)", "](v)", "(", ")", "`", "<a>", "<http://x>", "\\[", "a", " ", "\n"];
const bracketSoup = fc
  .array(fc.constantFrom(...BRACKET_PIECES, ' "t")', "](<w>)", "*", "[a](b)", "]]", "[["), { maxLength: 40 })
  .map((pieces) => pieces.join("") + "\n");

const DELIMITER_PIECES = ["*", "**", "_", "__", "a", "b c", " ", "[", "]", "(u)", "`", "!", "\\", "\n"];
const delimiterSoup = fc
  .array(fc.constantFrom(...DELIMITER_PIECES), { maxLength: 60 })
  .map((pieces) => pieces.join("") + "\n");

// Addresses the autolink extension reads, and tildes, near the edges of what the fast reading takes.
const SETTINGS = [
  ...["%s", "# %s", "- %s", "> a\n> %s", "*%s*", "a %s b", "[x](y) %s", "[%s](u) and %s", "<%s> %s"],
  "| a | b |\n|-|-|\n| %s | ~c |",
];
const addressWord = fc
  .tuple(
    fc.constantFrom("", "", "", "", "(", '"', "'", "*", "_", "[", "<", "a", "é", "-", "@", "/"),
    fc.constantFrom(
      "https://",
      "http://",
      "www.",
      "",
      "a@",
      "a.b@",
      "-a@",
      "HTTP://",
      "WWW.",
      "https://www.",
      "mailto:a@",
    ),
    fc.constantFrom(
      "example.com",
      "a.b",
      "a-b.co",
      "1.2",
      "a.b1",
      "a.b-",
      "a_b.c",
      "a.b_c",
      "localhost",
      "a..b",
      "é.com",
    ),
    fc.constantFrom(
      "",
      "",
      "/",
      "/a/b.c",
      "?q=1&r=2",
      "#f",
      ":8080/x",
      "/a(b)",
      "/(a)b)",
      "/a%20b",
      "/~u",
      "/a_b",
      "/a&amp;b",
    ),
    fc.constantFrom(
      "",
      "",
      "",
      ".",
      ",",
      ";",
      ":",
      "!",
      "?",
      ")",
      "'",
      '"',
      ").",
      "...",
      "*",
      "_",
      "~",
      "]",
      ">",
      "&",
      "-",
    ),
  )
  .map((parts) => parts.join(""));
const addressText = fc
  .tuple(
    fc.constantFrom(...SETTINGS),
    fc.array(fc.oneof(addressWord, addressWord, fc.constantFrom("a", "*b*", "`c`", "[l](u)")), { maxLength: 3 }),
    fc.constantFrom(" ", "\n", "  \n", " ("),
  )
  .map(([setting, words, separator]) => setting.replaceAll("%s", words.join(separator)) + "\n");
const TILDE_PIECES = ["~", "~~", "~~a~~", "~~a", "b~~", "~~(a)~~", "~~a.~~", "x~~y", "~~~", " ", " ", "a", "b c", "\n"];
const TILDE_NEIGHBOURS = ["*", "_", "`", "\\", "/", "(", ")", ".", ",", "5", "é", "[x](y)", "  \n"];
const tildeText = fc
  .tuple(
    fc.constantFrom(...SETTINGS),
    fc.array(fc.constantFrom(...TILDE_PIECES, ...TILDE_NEIGHBOURS), { maxLength: 14 }),
  )
  .map(([setting, pieces]) => setting.replaceAll("%s", pieces.join("")) + "\n");

// Link reference definitions and references to them, in and out of containers, code and brackets.
const DEFINITIONS = [
  "[a]: /u",
  "[A]: /v 't'",
  '[b]: <w> "t"',
  "[a]:\n/u",
  "[ a ]: /x",
  "[c]: /y (t)",
  '[d]: /z\n"title"',
];
const MORE_DEFINITIONS = ["[e]: javascript:x", "[b]: /dup", "[f]: /f 'a\nb'", "[g g]: /g", "[*h*]: /h", "[i]:/i"];
const REFERENCES = ["[a]", "[b][a]", "[a][]", "![a]", "[x][c]", "[a] [b]", "[*a*]", "[g  g]", "[G G][]", "[d]", "[e]"];
const MORE_REFERENCES = ["![b][]", "[f]", "[h]", "[*h*]", "[i]", "[a](/inline)", "text", "`[a]`", "[[a]]", "[a][b]"];
const STARTS = ["", "", "- ", "> ", "# ", "1. "];
const definitionLine = fc.oneof(
  fc.constantFrom(...DEFINITIONS, ...MORE_DEFINITIONS),
  fc
    .tuple(fc.constantFrom(...STARTS), fc.array(fc.constantFrom(...REFERENCES, ...MORE_REFERENCES), { maxLength: 4 }))
    .map(([start, references]) => start + references.join(" ")),
  fc.constantFrom("", "- [a]: /nested", "> [q]: /quoted", "para\n[a]: /notdef", "```\n[z]: /code\n```", "<a>"),
);
const definitionText = fc.array(definitionLine, { maxLength: 10 }).map((lines) => lines.join("\n") + "\n");

const markdownLine = fc
  .tuple(fc.constantFrom(...BLOCK_STARTS), fc.constantFrom(...LINE_BODIES), fc.constantFrom(...LINE_BODIES))
  .map(([start, a, b]) => start + a + (b === "" ? "" : " " + b));
const markdownText = fc
  .array(fc.oneof(markdownLine, fc.constant("")), { maxLength: 30 })
  .map((lines) => lines.join("\n") + "\n");

describe("the fast Markdown reading", () => {
  it.each(TRAPS)("gives remark's HTML for %j", (markdown) => {
    expectSameAsRemark(markdown);
  });

  it.each([
    ["generated text", markdownText],
    ["text made of delimiters", delimiterSoup],
    ["text made of brackets, links and code", bracketSoup],
    ["text with addresses", addressText],
    ["text with tildes", tildeText],
    ["text with link definitions", definitionText],
    ["generated text with Windows line ends", markdownText.map((text) => text.replaceAll("\n", "\r\n"))],
    [
      "text of brackets, links and code with Windows line ends",
      bracketSoup.map((text) => text.replaceAll("\n", "\r\n")),
    ],
  ])(
    "gives remark's HTML for %s",
    (_kind, text) => {
      fc.assert(
        fc.property(text, (markdown) => expectSameAsRemark(markdown)),
        { numRuns: 3000 },
      );
    },
    120_000,
  );

  it("gives remark's HTML for every Markdown file among the installed packages", () => {
    const files = collectedMarkdown({ files: /\.(md|markdown)$/i, depth: 3, maxBytes: 400_000 });
    expect(files.length).toBeGreaterThan(100);
    for (const { name, text } of files) expect(markdownToHtml(text), name).toBe(markdownToHtmlWithRemark(text));
  }, 300_000);

  it.each(DELIMITER_RUNS)("reads delimiter runs without remark, and the same as remark: %j", (markdown) => {
    expect(charsLeftToRemark(markdown)).toBe(0);
    expectSameAsRemark(markdown);
  });

  it.each(HOSTILE_FAMILIES)(
    "reads %s without remark, and the same as remark",
    (_name, markdown) => {
      expect(charsLeftToRemark(markdown)).toBe(0);
      expectSameAsRemark(markdown);
    },
    60_000,
  );

  it("reads lists nested a thousand deep without remark", () => {
    const markdown = Array.from({ length: 1000 }, (_, i) => `${"  ".repeat(i)}- item ${i}`).join("\n") + "\n";
    expect(charsLeftToRemark(markdown)).toBe(0);
  });

  it("reads lists nested hundreds deep without remark, and the same as remark", () => {
    const markdown = Array.from({ length: 150 }, (_, i) => `${"  ".repeat(i)}- item ${i}`).join("\n") + "\n";
    expect(charsLeftToRemark(markdown)).toBe(0);
    expectSameAsRemark(markdown);
  }, 60_000);

  it("reads ordinary documents without remark, and the same as remark", () => {
    for (const seed of [1, 2, 3]) {
      const markdown = sampleMarkdown(60_000, seed);
      expect(charsLeftToRemark(markdown)).toBe(0);
      expectSameAsRemark(markdown);
    }
  });

  it("reads documents written with Windows line ends without remark, and the same as remark", () => {
    const markdown = sampleMarkdown(60_000, 4).replaceAll("\n", "\r\n");
    expect(charsLeftToRemark(markdown)).toBe(0);
    expectSameAsRemark(markdown);
    // Line ends of both kinds, or a check box ending its line: remark reads them.
    expect(charsLeftToRemark("a\r\nb\n")).toBeGreaterThan(0);
    expect(charsLeftToRemark("- [ ] \r\nword\r\n")).toBeGreaterThan(0);
  });

  it("reads plain addresses and tildes without remark, and the same as remark", () => {
    const paragraph = (i: number) =>
      `Paragraph ${i} takes ~5 minutes: see https://example.com/p/${i}?a=1&b=2, (www.example.org/x) or ` +
      `mail team+${i}@example.com. ~~Done~~ at ~/notes.`;
    const markdown = Array.from({ length: 200 }, (_, i) => paragraph(i)).join("\n\n") + "\n";
    expect(charsLeftToRemark(markdown)).toBe(0);
    expectSameAsRemark(markdown);
  });

  it("leaves to remark the texts whose parts depend on each other", () => {
    expect(charsLeftToRemark("[r]\n\n- [r]: /u\n")).toBeGreaterThan(0);
    expect(charsLeftToRemark("```js\nconst a = { [key]: 1 };\n```\n\n[key]\n")).toBe(0);
    expect(charsLeftToRemark("a\r\nb\n")).toBeGreaterThan(0);
    expect(charsLeftToRemark("plain\n\nsee *www.example.com*\n")).toBe("see *www.example.com*\n".length);
  });
});
