import { describe, expect, it } from "vitest";
import { flattenDeepBlocks } from "./deepBlocks";
import { markdownToHtml, readWithRemark, writeHtml } from "./markdownToHtml";

const nestedList = (depth: number) =>
  Array.from({ length: depth }, (_, i) => `${"  ".repeat(i)}- item ${i}`).join("\n") + "\n";

/** How many quotes and list items the HTML nests, at the deepest. */
function htmlNesting(html: string): number {
  let depth = 0;
  let deepest = 0;
  for (const [, close] of html.matchAll(/<(\/?)(?:blockquote|li)>/g)) {
    depth += close ? -1 : 1;
    deepest = Math.max(deepest, depth);
  }
  return deepest;
}

describe("quotes and lists nested past the limit", () => {
  it.each<[string, string, number, string]>([
    // The items past the limit become paragraphs of the item at the limit, in order.
    [
      "a list",
      nestedList(5),
      2,
      "<ul>\n<li><p>item 0\n</p><ul>\n<li>\n<p>item 1</p>\n<p>item 2</p>\n<p>item 3</p>\n<p>item 4</p>\n</li>\n</ul></li>\n</ul>",
    ],
    [
      "quotes",
      "> a\n> > b\n> > > c\n> > > > d\n",
      2,
      "<blockquote>\n<p>a</p>\n<blockquote>\n<p>b</p>\n<p>c</p>\n<p>d</p>\n</blockquote>\n</blockquote>",
    ],
    [
      "a list in a quote",
      "> - a\n>   > - b\n>   >   - c\n",
      2,
      "<blockquote>\n<ul>\n<li>\n<p>a</p>\n<p>b</p>\n<p>c</p>\n</li>\n</ul>\n</blockquote>",
    ],
  ])("takes apart %s", (_name, markdown, limit, html) => {
    expect(writeHtml(flattenDeepBlocks(readWithRemark(markdown), limit))).toBe(html);
  });

  it("leaves trees within the limit as they are", () => {
    const markdown = nestedList(3) + "\n> > > > quoted\n";
    expect(writeHtml(flattenDeepBlocks(readWithRemark(markdown), 4))).toBe(writeHtml(readWithRemark(markdown)));
  });

  it.each([
    ["quotes 3,000 deep on a line", "> ".repeat(3000) + "deep\n", ["<p>deep</p>"]],
    ["a list 1,000 deep", nestedList(1000), ["<p>item 0\n</p>", "<p>item 500</p>", "<p>item 999</p>"]],
  ])(
    "writes the HTML of %s, nested no deeper than 100, every text kept",
    (_name, markdown, texts) => {
      const html = markdownToHtml(markdown);
      expect(htmlNesting(html)).toBe(100);
      for (const text of texts) expect(html).toContain(text);
    },
    60_000,
  );
});
