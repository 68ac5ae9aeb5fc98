import { describe, expect, it } from "vitest";
import { createTestConversions } from "../../testing/editorDocument";

const { markdownToEditor } = createTestConversions();

// Markdown is never rejected: hostile or broken text opens (perhaps slowly) or fails with an error
// the open flow can show; it never hangs the page. (Text the parser would take minutes over is
// stopped by the worker runner's time limit, tested with the runner.)

const nestedList = (depth: number) =>
  Array.from({ length: depth }, (_, i) => `${"  ".repeat(i)}- item ${i}`).join("\n");

const INPUTS: [string, string][] = [
  ["quotes nested 3000 deep", "> ".repeat(3000) + "deep"],
  // remark slows down steeply with list depth; the fast reading takes lists like these.
  ["lists nested 120 deep", nestedList(120)],
  ["a 200 KB line", "word ".repeat(40_000)],
  ["a long run of backticks", "`".repeat(50_000) + " x"],
  // Emphasis delimiters cost remark quadratic time; the fast reading takes runs like these.
  ["a long run of asterisks", "*".repeat(3_000) + "a" + "*".repeat(3_000)],
  ["a long run of brackets", "[".repeat(30_000) + "x" + "]".repeat(30_000) + "(y)"],
  ["a huge table", "| a | b |\n|---|---|\n" + "| 1 | 2 |\n".repeat(5_000)],
  ["control characters", "a\u0000b\u0001c\u0007d\u001be\u007f"],
  ["byte-order mark and mixed line ends", "\ufeff# t\r\na\rb\n\r\nc"],
];

describe("bad input", () => {
  it.each(INPUTS)(
    "%s opens or fails with an error",
    async (_name, markdown) => {
      const outcome = await markdownToEditor(markdown).then(
        (result) => ({ ok: true as const, result }),
        (error: unknown) => ({ ok: false as const, error }),
      );
      if (outcome.ok) {
        expect(outcome.result.canonicalMarkdown.endsWith("\n")).toBe(true);
        expect(outcome.result.editorContent.length).toBeGreaterThan(0);
      } else {
        expect(outcome.error).toBeInstanceOf(Error);
      }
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
    ["lists nested 400 deep", nestedList(400), (html) => expect(html.split("<li>").length - 1).toBe(400)],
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
