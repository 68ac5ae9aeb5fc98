import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { sampleMarkdown } from "../../../bench/conversion/page/sampleMarkdown";
import { createEditorCodec } from "../schema/editorSchema";
import { htmlToMarkdown } from "./htmlToMarkdown";
import { createTestConversions } from "../../testing/editorDocument";
import { collectedMarkdown } from "./markdownCorpus";
import { independentPieces } from "./fastMarkdown/independentPieces";
import { markdownToHtml, markdownToHtmlInParts } from "./markdownToHtml";
import type { BlockPatch } from "./blockMarkdown";
import { createInProcessRunner } from "./conversionRunner";

const { editorDocOf, normalizeThroughSchema, parseEditorBlocks, serializeEditorDoc } = createEditorCodec();
const { markdownToEditor } = createTestConversions();

// Opening reads a document's HTML in parts of whole blocks while the rest is still being written.
// The editor content must be exactly that of reading the whole HTML at once.

function readInParts(markdown: string, blocksPerPart: number, charsPerPiece?: number): { html: string; parts: number } {
  const blocks: ReturnType<typeof parseEditorBlocks> = [];
  let parts = 0;
  const read = (html: string) => {
    parts += 1;
    blocks.push(...parseEditorBlocks(html));
  };
  read(markdownToHtmlInParts(markdown, read, undefined, blocksPerPart, charsPerPiece));
  return { html: serializeEditorDoc(editorDocOf(blocks)), parts };
}

function expectSameAsAtOnce(markdown: string, blocksPerPart: number, charsPerPiece?: number): number {
  const { html, parts } = readInParts(markdown, blocksPerPart, charsPerPiece);
  expect(html, JSON.stringify(markdown.slice(0, 200))).toBe(normalizeThroughSchema(markdownToHtml(markdown)).html);
  return parts;
}

const BLOCKS = [
  "# Title",
  "para with *em* and `code`",
  "- a\n- b",
  "1. x\n2. y",
  "- [x] t\n- [ ] u",
  "> quote\n>\n> more",
  "```js\ncode\n```",
  "***",
  "| a | b |\n|---|---|\n| 1 | 2 |",
  "<div>gone</div>",
  "<!-- c -->",
  "",
  "  ",
  "text\nnext line",
  "![i](s.png)",
  "[r]\n\n[r]: /u",
  "| a | b |\n| - | - |\n| 1 |",
  "* # ",
  "1. > q\n\n   # h",
  "x[^1]\n\n[^1]: n",
  "\u00a0",
  "\ufeffstart",
  "a\r\nb",
  // Blocks that go on past an empty line, or that a following paragraph could belong to.
  "```\nopen fence\n\nword",
  "<!-- open\n\ncomment\n\n-->",
  "<pre>\n\nword\n</pre>",
  "    indented\n\n    code",
  "- item\n\n  continued",
  "- ```\n  fenced in an item\n\nword\n```",
  "> ```\n> quoted fence",
  "para\n===",
  "x | y\n--|--\nz | w",
  "Word *em\n\nstill* no",
];

describe("reading a document in parts", () => {
  it.each(["", "\n\n", "<div>only html</div>\n", "<!-- a -->\n\n<!-- b -->\n\n# c\n"])(
    "gives the same editor content for %j",
    (markdown) => {
      expectSameAsAtOnce(markdown, 1);
    },
  );

  it("gives the same editor content for generated documents cut into small parts", () => {
    const documents = fc.array(fc.constantFrom(...BLOCKS), { maxLength: 16 }).map((blocks) => blocks.join("\n\n"));
    fc.assert(
      fc.property(
        documents,
        fc.integer({ min: 1, max: 4 }),
        fc.integer({ min: 1, max: 60 }),
        (markdown, size, charsPerPiece) => {
          expectSameAsAtOnce(markdown, size, charsPerPiece);
          // As written on Windows: every line ending in CR LF.
          expectSameAsAtOnce(markdown.replaceAll("\n", "\r\n"), size, charsPerPiece);
        },
      ),
      {
        numRuns: 400,
      },
    );
  }, 120_000);

  it("gives the same editor content for collected Markdown files", () => {
    const files = collectedMarkdown({ files: /^readme\.md$/i, depth: 2, maxBytes: 200_000, limit: 60 });
    expect(files.length).toBeGreaterThan(20);
    for (const { text } of files) {
      expectSameAsAtOnce(text, 5);
      expectSameAsAtOnce(text, 5, 500);
      expectSameAsAtOnce(text.replaceAll("\n", "\r\n"), 5, 500);
    }
  }, 300_000);

  it("hands out a text with link definitions in parts, each part's references found wherever they are defined", () => {
    const sample = sampleMarkdown(60_000, 4);
    const markdown =
      `See [the intro][intro] and [Intro].\n\n${sample}\n\n> [late]: https://example.com/late\n\n` +
      `[intro]: https://example.com/intro "Intro"\n\n[intro]: https://example.com/second\n\nLast [late] one.\n`;
    expect(expectSameAsAtOnce(markdown, 20)).toBeGreaterThan(3);
    const { html } = readInParts(markdown, 20);
    expect(html).toMatch(/<a [^>]*href="https:\/\/example\.com\/intro"[^>]*>the intro<\/a>/);
    expect(html).toMatch(/<a [^>]*href="https:\/\/example\.com\/late"[^>]*>late<\/a>/);
    expect(html).not.toContain("second");
  });

  it("reads a long text in pieces, not cutting where a block goes on past an empty line", () => {
    const sample = sampleMarkdown(150_000, 4);
    const pieces = [...independentPieces(sample, 10_000)];
    expect(pieces.length).toBeGreaterThan(5);
    expect(pieces.join("")).toBe(sample);
    // Starting small, each piece about twice the one before, up to the size asked for.
    const growing = [...independentPieces(sample, 40_000, 5_000)];
    expect(growing.join("")).toBe(sample);
    expect(growing[0].length).toBeLessThan(8_000);
    expect(growing[1].length).toBeGreaterThan(growing[0].length);
    expect(growing.slice(4, -1).every((piece) => piece.length >= 40_000 && piece.length < 50_000)).toBe(true);
    const fence = "Intro\n\nMore intro\n\n```\nnot closed\n\nText inside the fence\n\nMore\n";
    expect([...independentPieces(fence, 1)]).toEqual(["Intro\n\n", fence.slice("Intro\n\n".length)]);
    const comment = "<!--\n\nText in a comment\n\n-->\n\nAfter\n";
    expect([...independentPieces(comment, 1)]).toEqual([comment]);
    // Every line ending in CR LF: cut where the text with line feeds is; a lone CR keeps it whole.
    const windows = sample.replaceAll("\n", "\r\n");
    const windowsPieces = [...independentPieces(windows, 10_000)];
    expect(windowsPieces.map((piece) => piece.replaceAll("\r\n", "\n"))).toEqual(pieces);
    expect([...independentPieces(windows.replace("\r\n", "\r"), 10_000)]).toHaveLength(1);
  });

  it.each([
    ["keeps", false],
    ["lost", true],
  ])(
    "sends of a large document only the blocks after those the runner was primed with, and all where it %s them",
    async (_kept, forgets) => {
      const markdown = sampleMarkdown(150_000, 4);
      const runner = createInProcessRunner();
      const patches: BlockPatch[] = [];
      const recording = createTestConversions({
        ...runner,
        primeBlocks: forgets ? () => Promise.resolve() : runner.primeBlocks,
        blocksToMarkdown: (patch) => {
          patches.push(patch);
          return runner.blocksToMarkdown(patch);
        },
      });
      const opened = await recording.markdownToEditor(markdown);
      expect(opened.canonicalMarkdown).toBe(htmlToMarkdown(normalizeThroughSchema(markdownToHtml(markdown)).html));
      const blockCount = parseEditorBlocks(opened.editorContent).length;
      expect(patches[0].primed?.count).toBeGreaterThan(0);
      expect(patches[0].insert.length + patches[0].primed!.count).toBe(blockCount);
      // Refused, then sent whole.
      expect(patches.map((patch) => patch.insert.length)).toEqual(
        forgets ? [patches[0].insert.length, blockCount] : [patches[0].insert.length],
      );
    },
    120_000,
  );

  it("opens a large document in several parts, with the content and Markdown of reading it at once", async () => {
    const markdown = sampleMarkdown(150_000, 4);
    expect(expectSameAsAtOnce(markdown, 200)).toBeGreaterThan(2);
    const opened = await markdownToEditor(markdown);
    const atOnce = normalizeThroughSchema(markdownToHtml(markdown)).html;
    expect(opened.editorContent).toBe(atOnce);
    expect(opened.canonicalMarkdown).toBe(htmlToMarkdown(atOnce));
  }, 120_000);
});
