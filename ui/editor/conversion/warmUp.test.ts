import { describe, expect, it } from "vitest";
import { createBlockMirror } from "./blockMarkdown";
import { answerConversionRequest } from "./answerConversionRequest";
import { topLevelBlocksOf, warmUpTexts } from "./warmUp";

describe("the warm-up texts", () => {
  it("go through both pipelines and the block mirror, with every form of block in them", () => {
    const texts = warmUpTexts(2, 2);
    expect(texts).toHaveLength(2);
    for (const text of texts) {
      const html = answerConversionRequest({ id: 1, op: "markdownToHtml", text }, createBlockMirror());
      expect(html.ok).toBe(true);
      const result = html.ok ? html.result : "";
      for (const tag of [
        "<h1>",
        "<h2>",
        "<ul",
        "<ol>",
        "<blockquote>",
        "<pre>",
        "<table>",
        "<hr>",
        "<img",
        "<em>",
        "<strong>",
        "<code>",
        "<a ",
        "<del>",
      ]) {
        expect(result).toContain(tag);
      }
      expect(result).toContain('data-type="taskList"');
      const blocks = topLevelBlocksOf(result);
      expect(blocks.length).toBeGreaterThan(15);
      const markdown = answerConversionRequest(
        {
          id: 2,
          op: "blocksToMarkdown",
          patch: { reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: blocks },
        },
        createBlockMirror(),
      );
      const written = markdown.ok ? markdown.result : "";
      for (const piece of ["# Heading", "*emphasis*", "- [x] done task", "1. first", "| name |", "```js", "![image"])
        expect(written).toContain(piece);
    }
  });
});
