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
  // The parser slows down steeply with list depth; deeper lists are stopped by the worker's time limit.
  ["lists nested 120 deep", nestedList(120)],
  ["a 200 KB line", "word ".repeat(40_000)],
  ["a long run of backticks", "`".repeat(50_000) + " x"],
  // Emphasis delimiters cost the parser quadratic time: long runs are left to the time limit too.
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

  it("keeps the text of control characters and mixed line ends", async () => {
    const { canonicalMarkdown } = await markdownToEditor("\ufeff# t\r\na\rb\n\r\nc\u0001d");
    expect(canonicalMarkdown).toBe("# t\n\na b\n\nc\u0001d\n");
  });
});
