import { describe, expect, it } from "vitest";
import { createEditorCodec } from "../schema/editorSchema";
import { DEFAULT_TEXT_METRICS, estimateBlockHeight } from "./blockHeights";

const { parseEditorHtml } = createEditorCodec();
const metrics = { ...DEFAULT_TEXT_METRICS, charactersPerLine: 10 };
const { lineHeight, blockGap } = metrics;
const codeLine = Math.round(lineHeight * 0.8);

// An undrawn block takes the lines its text blocks wrap to (10 characters a line here).
const CASES: [name: string, html: string, height: number][] = [
  ["a paragraph of two lines", "<p>twelve chars</p>", 2 * lineHeight + blockGap],
  ["a first-level heading", "<h1>Title</h1>", Math.round(lineHeight * 1.8) + blockGap],
  ["a code block of three lines", "<pre><code>a\nb\nc</code></pre>", 3 * codeLine + 3 * blockGap],
  ["an empty code block", "<pre><code></code></pre>", codeLine + 3 * blockGap],
  [
    "a list with a nested list",
    "<ul><li><p>one</p><ul><li><p>two, longer</p></li></ul></li></ul>",
    blockGap + (lineHeight + 4) + (2 * lineHeight + 4),
  ],
  ["a quote", "<blockquote><p>q</p></blockquote>", blockGap + lineHeight + 4],
  ["a rule", "<hr>", 2 * blockGap + 2],
];

describe("the height an undrawn block is given before it was ever drawn", () => {
  it.each(CASES)("%s", (_name, html, height) => {
    expect(estimateBlockHeight(parseEditorHtml(html).child(0), metrics)).toBe(height);
  });
});
