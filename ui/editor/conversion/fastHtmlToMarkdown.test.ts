import fc from "fast-check";
import rehypeParse from "rehype-parse";
import rehypeRemark from "rehype-remark";
import remarkGfm from "remark-gfm";
import remarkStringify from "remark-stringify";
import { unified } from "unified";
import { describe, expect, it } from "vitest";
import { sampleMarkdown } from "../../../bench/conversion/page/sampleMarkdown";
import { createEditorCodec } from "../schema/editorSchema";
import { autolinkGuard } from "./autolinkGuard";
import { collectedMarkdown } from "./markdownCorpus";
import { conversionUnits, createBlockMirror, markdownAfter } from "./blockMarkdown";
import { editorHtmlForMarkdown } from "./editorHtmlForMarkdown";
import { emptyTaskItems } from "./emptyTaskItems";
import { finishCanonicalMarkdown, htmlToMarkdown, markdownReading, markdownWriting } from "./htmlToMarkdown";
import { createTestConversions } from "../../testing/editorDocument";

const { blockHtml, parseEditorHtml } = createEditorCodec();
const { markdownToEditor } = createTestConversions();

// The HTML → Markdown conversion calls the pipeline's steps directly and converts a document block
// by block. Both must give exactly the text of the documented pipeline run through `processSync` on
// each conversion unit, over generated Markdown, real-world files and the benchmark's documents.

const reference = unified()
  .use(rehypeParse, { fragment: true })
  .use(editorHtmlForMarkdown)
  .use(rehypeRemark, markdownReading)
  .use(autolinkGuard)
  .use(emptyTaskItems)
  .use(remarkGfm)
  .use(remarkStringify, markdownWriting)
  .freeze();

const referenceRaw = (html: string) => String(reference.processSync(html));

function referenceCanonical(blocks: string[]): string {
  const parts = conversionUnits(blocks)
    .map((unit) => referenceRaw(unit).replace(/\n+$/, ""))
    .filter((raw) => raw !== "");
  return finishCanonicalMarkdown(parts.join("\n\n") + "\n");
}

async function expectSameAsReference(markdown: string): Promise<void> {
  const { editorContent, canonicalMarkdown } = await markdownToEditor(markdown);
  const doc = parseEditorHtml(editorContent);
  const blocks = Array.from({ length: doc.childCount }, (_, i) => blockHtml(doc.child(i)));
  const expected = referenceCanonical(blocks);
  const label = JSON.stringify(markdown.slice(0, 200));
  expect(canonicalMarkdown, label).toBe(expected);
  expect(
    markdownAfter(
      "",
      createBlockMirror().apply({ reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: blocks }),
    ),
    label,
  ).toBe(expected);
  expect(htmlToMarkdown(editorContent), label).toBe(finishCanonicalMarkdown(referenceRaw(editorContent)));
}

const TOKENS = [
  "# ",
  "## ",
  "> ",
  "- ",
  "* ",
  "+ ",
  "1. ",
  "3) ",
  "0. ",
  "- [ ] ",
  "- [x] ",
  "* [X] ",
  "```",
  "```js",
  "~~~",
  "    ",
  "  ",
  "\t",
  "\n",
  "\n",
  "\n\n",
  "\r\n",
  "|",
  "| a | b |\n|---|:-:|\n",
  "---",
  "***",
  "___",
  "===",
  "**",
  "__",
  "*",
  "_",
  "~~",
  "`",
  "[",
  "]",
  "](",
  ")",
  "![",
  "<",
  ">",
  "&",
  "&amp;",
  "&#x20;",
  "\\",
  "!",
  "#",
  "1",
  "x",
  "word",
  "snake_case",
  "[X]",
  " ",
  "www.example.com",
  "https://a.b/c?d=e",
  "mailto:a@b.c",
  "a@b.c",
  "<https://x.y>",
  "<b>",
  "</b>",
  "<div>",
  "<!-- c -->",
  "[^1]",
  "[^1]: note",
  '[r]: /u "t"',
  "[r]",
  '![i](s.png "t")',
  "\u00a0",
  "é",
  "💡",
  "\ufeff",
  "- a\n  - b\n    1. c\n",
  "> - [ ] q\n> ```\n> z\n> ```\n",
  "| x `|` y |\n| - |\n| - a<br>b |\n",
];

describe("the direct HTML → Markdown conversion", () => {
  it("equals the processSync pipeline on generated Markdown", async () => {
    const markdownText = fc.array(fc.constantFrom(...TOKENS), { maxLength: 60 }).map((parts) => parts.join(""));
    await fc.assert(fc.asyncProperty(markdownText, expectSameAsReference), { numRuns: 600 });
  }, 300_000);

  it("equals the processSync pipeline on collected Markdown files", async () => {
    const files = collectedMarkdown({ files: /^readme\.md$/i, depth: 1, maxBytes: 100_000, limit: 120 });
    expect(files.length).toBeGreaterThan(40);
    for (const { text } of files) await expectSameAsReference(text);
  }, 300_000);

  it.each([
    '<ul data-type="taskList"><li data-type="taskItem" data-checked="false"><p></p></li></ul>',
    '<p><a href="https://x.y/a b">https://x.y/a b</a> <a href="mailto:a@b.c">a@b.c</a></p>',
    "<table><tbody><tr><td><p>a</p><ul><li><p>b</p></li></ul><pre><code>c\nd</code></pre></td></tr></tbody></table>",
    '<ol start="0"><li><p>snake_case *x*</p></li></ol><p>\ufeff&nbsp;</p>',
  ])("equals the processSync pipeline on the editor HTML %s", (html) => {
    expect(htmlToMarkdown(html)).toBe(finishCanonicalMarkdown(referenceRaw(html)));
  });

  it("equals the processSync pipeline on the benchmark's documents", async () => {
    for (const seed of [1, 2, 3, 7]) await expectSameAsReference(sampleMarkdown(40_000, seed));
    // Large enough to be sent to the runner in several parts.
    await expectSameAsReference(sampleMarkdown(200_000, 4));
  }, 300_000);
});
