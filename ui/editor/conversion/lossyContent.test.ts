import { describe, expect, it } from "vitest";
import { createTestConversions } from "../../testing/editorDocument";
import { describeLossyContent, hasLossyContent, NO_LOSSY_CONTENT } from "./lossyContent";

const { markdownToEditor } = createTestConversions();

// Markdown in → what opening it reports: the front matter kept aside and what the formatted editor loses.
const CASES: { name: string; md: string; reported: string; frontMatter?: string }[] = [
  { name: "ordinary Markdown", md: "# T\n\nSome *text*, a [link](x.md), `code`.\n\n- a\n* b\n", reported: "" },
  { name: "HTML block", md: "<div align=center>\n  <img src=x>\n</div>\n\ntext\n", reported: "1 HTML block" },
  { name: "HTML blocks in a quote and a list", md: "> <div>a</div>\n\n- <p>b</p>\n", reported: "2 HTML blocks" },
  { name: "inline tags", md: "a <b>bold</b> c", reported: "2 inline HTML tags" },
  { name: "inline tag in a table cell", md: "| a |\n| - |\n| x<br>y |\n", reported: "1 inline HTML tag" },
  { name: "comments, block and inline", md: "<!-- a -->\n\nb <!-- c --> d\n", reported: "2 HTML comments" },
  {
    name: "footnotes",
    md: "a[^1] b[^n]\n\n[^1]: one\n[^n]: two <i>x</i>\n",
    reported: "2 inline HTML tags, 2 footnotes",
  },
  { name: "a footnote mark without definition is text", md: "a[^1] b\n", reported: "" },
  {
    name: "code block info after the language",
    md: "```js title=a.js\nx\n```\n\n```mermaid\ny\n```\n",
    reported: "1 code block info text",
  },
  { name: "link title; an image keeps its title", md: '[a](u "t") ![i](p.png "kept")', reported: "1 link title" },
  { name: "title of a definition a link uses", md: '[a][r]\n\n[r]: u "t"\n', reported: "1 link title" },
  { name: "used definitions are written inline", md: "[a][r] ![i][p]\n\n[r]: u\n[p]: p.png\n", reported: "" },
  {
    name: "unused and repeated definitions",
    md: "[a][r]\n\n[r]: u\n[r]: v\n[s]: w\n",
    reported: "2 unused link definitions",
  },
  {
    name: "table alignment",
    md: "| a | b | c |\n| :- | - | -: |\n| 1 | 2 | 3 |\n",
    reported: "2 table column alignments",
  },
  { name: "script link", md: "[a](javascript:alert(1)) [b](https://x.org)", reported: "1 script link" },
  {
    name: "YAML front matter is kept, not reported",
    md: "---\ntitle: <b>x</b>\n---\n# H\n",
    frontMatter: "---\ntitle: <b>x</b>\n---\n",
    reported: "",
  },
  {
    name: "TOML front matter with CRLF and trailing spaces",
    md: "+++  \r\ntitle = 'x'\r\n+++\r\n\r\ntext <b>b</b>\r\n",
    frontMatter: "+++  \r\ntitle = 'x'\r\n+++\r\n",
    reported: "2 inline HTML tags",
  },
  { name: "a rule is not front matter", md: "text\n\n---\n\nmore\n---\n", reported: "" },
  { name: "an unclosed opening rule is not front matter", md: "---\ntitle: x\n\ntext\n", reported: "" },
  { name: "other markers do not close it", md: "---\na\n+++\n", reported: "" },
  { name: "front matter must start the file", md: "\n---\na\n---\n", reported: "" },
];

describe("content the formatted editor cannot keep", () => {
  it.each(CASES)("$name", async ({ md, reported, frontMatter = "" }) => {
    const converted = await markdownToEditor(md);
    expect(describeLossyContent(converted.lossyContent)).toBe(reported);
    expect(hasLossyContent(converted.lossyContent)).toBe(reported !== "");
    expect(converted.frontMatter).toBe(frontMatter);
  });

  it("counts a long text read in pieces as the whole", async () => {
    const paragraph = "word ".repeat(60).trim();
    const middle = Array.from({ length: 750 }, () => paragraph).join("\n\n");
    const md = `<div>top</div>\n\na <!-- mid --> b\n\n${middle}\n\n<section>end</section>\n`;
    // Longer than one piece of the reading in pieces.
    expect(md.length).toBeGreaterThan(220_000);
    const { lossyContent } = await markdownToEditor(md);
    expect(describeLossyContent(lossyContent)).toBe("2 HTML blocks, 1 HTML comment");
  });

  it("names nothing for a text without losses", () => {
    expect(describeLossyContent(NO_LOSSY_CONTENT)).toBe("");
    expect(hasLossyContent(null)).toBe(false);
  });
});
