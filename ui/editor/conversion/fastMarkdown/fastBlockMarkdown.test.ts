import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { sampleMarkdown } from "../../../../bench/conversion/page/sampleMarkdown";
import { createEditorCodec } from "../../schema/editorSchema";
import { conversionUnits } from "../blockMarkdown";
import { htmlToRawMarkdown } from "../htmlToMarkdown";
import { collectedMarkdown } from "../markdownCorpus";
import { markdownToHtml } from "../markdownToHtml";
import { fastBlockMarkdown } from "./fastBlockMarkdown";

const { blockHtml, normalizeThroughSchema } = createEditorCodec();

// Units written directly must read exactly as the full pipeline writes them. The units come from
// real editor content: Markdown opened through the editor schema.

function editorUnits(markdown: string): string[] {
  const { doc } = normalizeThroughSchema(markdownToHtml(markdown));
  const blocks: string[] = [];
  doc.forEach((block) => blocks.push(blockHtml(block)));
  return conversionUnits(blocks);
}

/** Checks every unit the fast writer takes; returns how many it took and how many there were. */
function expectSameAsPipeline(markdown: string): { taken: number; units: number } {
  const units = editorUnits(markdown);
  let taken = 0;
  for (const unit of units) {
    const fast = fastBlockMarkdown(unit);
    if (fast === null) continue;
    taken += 1;
    expect(fast, `unit ${JSON.stringify(unit)}`).toBe(htmlToRawMarkdown(unit));
  }
  return { taken, units: units.length };
}

// Mostly the plain forms the direct writing takes, now and then something it must turn away.
const PLAIN_PIECES = [
  "word",
  "Word",
  "é",
  "12",
  "x1",
  " ",
  " ",
  " ",
  ",",
  ".",
  ";",
  ":",
  "?",
  "(",
  ")",
  "'",
  '"',
  "=",
  "/",
  "%",
  "$",
  " *a b* ",
  " **b** ",
  " `d e` ",
  " [l m](https://x.y/z) ",
  " [l](x.md) ",
  "(*a*)",
  " **b**.",
  // Marks inside words.
  "un*usual*ly",
  "x**y**z",
  "1*2*3",
  "é*ü*ß",
  "w`c`w",
  "a[l](x.md)b",
  "😀",
];
const RISKY_PIECES = [
  "  ",
  "!",
  "@",
  "&",
  "*",
  "_c_",
  "` e `",
  "[https://x.y](https://x.y)",
  '[l](u "t")',
  "~~s~~",
  "<b>",
  "\\",
  "#",
  "-",
  "+",
  ">",
  "|",
  "www.x.y",
  "a@b.co",
  "http://q",
  "\u00a0",
  "*a*b",
  "**b** c",
  "a*b*",
  "x**y**_",
  "a* b*c",
  "1.",
  "3)",
];
const inlineText = fc
  .array(
    fc.oneof(
      { weight: 25, arbitrary: fc.constantFrom(...PLAIN_PIECES) },
      { weight: 1, arbitrary: fc.constantFrom(...RISKY_PIECES) },
    ),
    { minLength: 1, maxLength: 12 },
  )
  .map((parts) => parts.join(""));
const BLOCKS = ["", "# ", "### ", "> ", "- ", "1. ", "7. ", "- [ ] ", "- [x] ", "| "];
const block = fc
  .tuple(fc.constantFrom(...BLOCKS), inlineText, inlineText)
  .map(([start, a, b]) =>
    start === "| "
      ? `| ${a} | ${b} |\n| --- | --- |\n| ${b} | ${a} |`
      : start.startsWith("-") || /^\d/.test(start)
        ? `${start}${a}\n${start}${b}`
        : `${start}${a} ${b}`,
  );
const CODE = ["```js\nlet a = 1;\n```", "```\nplain\n\n```", "```c++\nx `y`\n```", "    indented", "***", "---"];
const document = fc
  .array(fc.oneof(block, fc.constantFrom(...CODE)), { minLength: 1, maxLength: 8 })
  .map((blocks) => blocks.join("\n\n") + "\n");

describe("the direct Markdown writing of plain units", () => {
  it("writes what the pipeline writes for generated documents", () => {
    let taken = 0;
    let units = 0;
    fc.assert(
      fc.property(document, (markdown) => {
        const counts = expectSameAsPipeline(markdown);
        taken += counts.taken;
        units += counts.units;
      }),
      { numRuns: 1500 },
    );
    console.log("generated units written directly:", taken, "of", units);
    // The property is only worth something if the direct writing takes a fair share of the units.
    expect(taken).toBeGreaterThan(units * 0.1);
  }, 300_000);

  it("writes what the pipeline writes for the README files among the installed packages", () => {
    const files = collectedMarkdown({ files: /^readme\.md$/i, depth: 2, maxBytes: 200_000 });
    expect(files.length).toBeGreaterThan(50);
    for (const { text } of files) expectSameAsPipeline(text);
  }, 300_000);

  it("takes most units of ordinary documents", () => {
    for (const seed of [1, 2, 3]) {
      const { taken, units } = expectSameAsPipeline(sampleMarkdown(40_000, seed));
      expect(taken).toBeGreaterThan(units * 0.8);
    }
  });

  it("writes runs of adjacent lists as the pipeline does, markers alternating where the kind repeats", () => {
    const LISTS = [
      "<ul><li><p>a</p></li><li><p>b</p></li></ul>",
      '<ul data-type="taskList"><li data-checked="true" data-type="taskItem"><p>t</p></li><li data-checked="false" data-type="taskItem"><p>u</p></li></ul>',
      "<ol><li><p>x</p></li><li><p>y</p></li></ol>",
      '<ol start="3"><li><p>z</p></li></ol>',
      '<ol start="0"><li><p>w</p></li></ol>',
    ];
    const runs = LISTS.flatMap((a) => LISTS.flatMap((b) => [a + b, ...LISTS.map((c) => a + b + c)]));
    for (const run of runs) expect(fastBlockMarkdown(run), run).toBe(htmlToRawMarkdown(run));
    expect(fastBlockMarkdown(LISTS[0] + LISTS[1] + LISTS[0])).toBe("- a\n\n- b\n\n* [x] t\n\n* [ ] u\n\n- a\n\n- b\n");
  });

  it("writes what the pipeline writes for marks between any neighbours", () => {
    // Editor HTML made directly: marks the user put anywhere, also inside words and around spaces.
    const TEXT = ["a", "b1", "é", " ", ",", ".", "(", ")", "'", "=", ":", "/", "?"];
    const INSIDE = ["x", "x y", "1", " x", "x ", ",x", "x.", "(x)"];
    const MARKS = ["em", "strong", "code"];
    const piece = fc.oneof(
      fc.constantFrom(...TEXT),
      fc.tuple(fc.constantFrom(...MARKS), fc.constantFrom(...INSIDE)).map(([tag, text]) => `<${tag}>${text}</${tag}>`),
      fc.constantFrom(...INSIDE).map((text) => `<a href="https://x.y/z">${text}</a>`),
    );
    let taken = 0;
    fc.assert(
      fc.property(fc.array(piece, { minLength: 1, maxLength: 8 }), (pieces) => {
        const html = `<p>${pieces.join("")}</p>`;
        const fast = fastBlockMarkdown(html);
        if (fast === null) return;
        taken += 1;
        expect(fast, html).toBe(htmlToRawMarkdown(html));
      }),
      { numRuns: 3000 },
    );
    expect(taken).toBeGreaterThan(300);
  });

  it.each([
    ["<p>a <strong>b</strong> c</p>", "a **b** c\n"],
    ["<p>un<em>usual</em>ly <strong>bold</strong>er a<code>b</code>c</p>", "un*usual*ly **bold**er a`b`c\n"],
    ["<p>a_b</p>", null],
    ['<ol start="3"><li><p>x</p></li><li><p>y</p></li></ol>', "3. x\n\n4. y\n"],
    ["<p>broken <em>html</p>", null],
  ])("writes %j as %j", (html, markdown) => {
    expect(fastBlockMarkdown(html)).toBe(markdown);
  });
});
