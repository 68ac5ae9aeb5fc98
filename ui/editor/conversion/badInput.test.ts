import { describe, expect, it } from "vitest";
import { createTestConversions } from "../../testing/editorDocument";
import { NESTED_TOO_DEEP_MESSAGE } from "./answerConversionRequest";

const { markdownToEditor } = createTestConversions();

// Markdown is never rejected: hostile or broken text opens, read in time linear in the text (the
// differential tests of the fast reading show it reads as remark reads), or fails with an error the
// open flow can show; it never hangs the page.

const nestedList = (depth: number) =>
  Array.from({ length: depth }, (_, i) => `${"  ".repeat(i)}- item ${i}`).join("\n");

/** How many quotes and list items the HTML nests, at the deepest. */
function htmlNesting(html: string): number {
  let depth = 0;
  let deepest = 0;
  for (const [, close] of html.matchAll(/<(\/?)(?:blockquote|li)\b[^>]*>/g)) {
    depth += close ? -1 : 1;
    deepest = Math.max(deepest, depth);
  }
  return deepest;
}

/**
 * A list nested `depth` deep kept its items' texts in order, nested no deeper than 100 (past that,
 * deepBlocks.ts takes the nesting apart: a browser's HTML parser stops nesting elements at 512).
 */
function expectListKept(html: string, markdown: string, depth: number): void {
  expect(htmlNesting(html)).toBe(Math.min(depth, 100));
  expect(html.split("<li>").length - 1).toBe(Math.min(depth, 100));
  const texts = Array.from(markdown.matchAll(/item (\d+)/g), (match) => Number(match[1]));
  expect(texts).toEqual(Array.from({ length: depth }, (_, i) => i));
}

describe("bad input", () => {
  // Nesting thousands deep on one line overflows remark's own recursion: no reading to follow.
  it.each([
    ["list markers", "- ".repeat(3000) + "x"],
    ["quote markers", ">".repeat(10_000) + " deep"],
  ])(
    "fails with an error for %s nested thousands deep on one line",
    async (_name, markdown) => {
      await expect(markdownToEditor(markdown)).rejects.toThrow(NESTED_TOO_DEEP_MESSAGE);
    },
    60_000,
  );

  // Long delimiter runs and deep lists open, read in time linear in the text (the differential tests
  // of the fast reading show they read as remark reads them).
  it.each<[string, string, (editorContent: string, canonicalMarkdown: string) => void]>([
    ["50,000 asterisks", "*".repeat(50_000), (html) => expect(html).toBe("<hr>")],
    [
      "asterisks around a letter",
      "*".repeat(25_000) + "a" + "*".repeat(25_000),
      (html, markdown) => {
        expect(html).toBe("<p><strong>a</strong></p>");
        expect(markdown).toBe("**a**\n");
      },
    ],
    [
      "underscores around a letter, on lines",
      ("_".repeat(2_500) + "a" + "_".repeat(2_500) + "\n").repeat(10),
      (html) =>
        expect(html).toBe("<p><strong>a</strong> <strong>a</strong>" + " <strong>a</strong>".repeat(8) + "</p>"),
    ],
    ["letters and asterisks", "a*".repeat(25_000), (html) => expect(html.split("<em>").length - 1).toBe(12_500)],
    ["brackets", "[".repeat(50_000), (_html, markdown) => expect(markdown).toBe("\\[".repeat(50_000) + "\n")],
    // A line of backticks opens a code block that runs to the end.
    ["backticks", "`".repeat(50_000), (html) => expect(html).toMatch(/^<pre><code[^>]*><\/code><\/pre>$/)],
    ["lists nested 120 deep", nestedList(120), (html, markdown) => expectListKept(html, markdown, 120)],
    ["lists nested 400 deep", nestedList(400), (html, markdown) => expectListKept(html, markdown, 400)],
    // Past 100 quotes and list items, the nesting is taken apart (deepBlocks.ts); every text stays.
    ["lists nested 1,000 deep", nestedList(1000), (html, markdown) => expectListKept(html, markdown, 1000)],
    [
      "quotes nested 3,000 deep",
      "> ".repeat(3000) + "deep",
      (html, markdown) => {
        expect(htmlNesting(html)).toBe(100);
        expect(markdown).toBe("> ".repeat(100) + "deep\n");
      },
    ],
    [
      "a long run of brackets around a link's text",
      "[".repeat(30_000) + "x" + "]".repeat(30_000) + "(y)",
      (html) =>
        expect(html).toBe(
          `<p><a target="_blank" rel="noopener noreferrer nofollow" href="y">${"[".repeat(29_999)}x${"]".repeat(29_999)}</a></p>`,
        ),
    ],
    [
      "a long run of brackets without a destination",
      "[".repeat(30_000) + "x" + "]".repeat(30_000),
      (_html, markdown) => expect(markdown).toBe("\\[".repeat(30_000) + "x" + "]".repeat(30_000) + "\n"),
    ],
    [
      "a 200 KB line",
      "word ".repeat(40_000),
      (_html, markdown) => expect(markdown).toBe("word ".repeat(40_000).trim() + "\n"),
    ],
    [
      "a paragraph of 20,000 lines with code spans and trailing spaces",
      "a `b` c \n".repeat(20_000),
      (html) => expect(html.split("<code>").length - 1).toBe(20_000),
    ],
    [
      "a long run of backticks before a word",
      "`".repeat(50_000) + " x",
      // A line of three backticks or more opens a code block; "x" is its language.
      (html) => expect(html).toBe('<pre><code class="language-x"></code></pre>'),
    ],
    [
      "a table of 5,000 rows",
      "| a | b |\n|---|---|\n" + "| 1 | 2 |\n".repeat(5_000),
      (_html, markdown) => expect(markdown).toBe("| a | b |\n| - | - |\n" + "| 1 | 2 |\n".repeat(5_000)),
    ],
    [
      "control characters",
      "a\u0000b\u0001c\u0007d\u001be\u007f",
      (_html, markdown) => expect(markdown).toBe("a\ufffdb\u0001c\u0007d\u001be\u007f\n"),
    ],
  ])(
    "opens %s",
    async (_name, markdown, check) => {
      const { editorContent, canonicalMarkdown } = await markdownToEditor(markdown);
      check(editorContent, canonicalMarkdown);
    },
    60_000,
  );

  it("keeps the text of control characters and mixed line ends", async () => {
    const { canonicalMarkdown } = await markdownToEditor("\ufeff# t\r\na\rb\n\r\nc\u0001d");
    expect(canonicalMarkdown).toBe("# t\n\na b\n\nc\u0001d\n");
  });
});
