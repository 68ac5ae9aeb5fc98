import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { createTestConversions } from "../../testing/editorDocument";
import { collectedMarkdown } from "./markdownCorpus";

const { markdownToEditor } = createTestConversions();

// Saving the canonical Markdown and opening it again must give the same canonical Markdown and show
// the same editor content, over generated text made of Markdown's syntax characters and over
// real-world Markdown files.

const TOKENS = [
  "# ",
  "## ",
  "###### ",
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
  "\n",
  "\n\n",
  "\r\n",
  "\r",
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
  "~",
  "`",
  "``",
  "[",
  "]",
  "](",
  ")",
  "(",
  "![",
  "<",
  ">",
  "&",
  "&amp;",
  "&copy;",
  "&#x20;",
  "\\",
  "!",
  "#",
  "=",
  "+",
  "-",
  ".",
  "1",
  "42",
  "x",
  "word",
  "Hello world",
  "snake_case",
  "a*b",
  "[X]",
  "[x]",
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
  "[l](docs/a.md)",
  "\u00a0",
  "é",
  "💡",
  "\u0000",
  "\ufeff",
];

const markdownText = fc.array(fc.constantFrom(...TOKENS), { maxLength: 40 }).map((parts) => parts.join(""));

async function expectStable(markdown: string, label = JSON.stringify(markdown)): Promise<void> {
  const opened = await markdownToEditor(markdown);
  const reopened = await markdownToEditor(opened.canonicalMarkdown);
  expect(reopened.canonicalMarkdown, label).toBe(opened.canonicalMarkdown);
  expect(reopened.editorContent, label).toBe(opened.editorContent);
}

describe("canonical form", () => {
  it.each([
    "&# \\\n</b>",
    "![# ]()",
    "- # \n  #> ",
    ">**\\\n<https://x.y>",
    "é\\\n*💡\\\n**[l](docs/a.md)<!-- c -->\r\n42***",
    "[![</b>+     \\[l](docs/a.md)",
    "```💡| x |\n|-|\n| - ```\n\n```js=\r## ## ",
  ])("is stable for the found case %j", async (markdown) => {
    await expectStable(markdown);
  });

  it("is stable over generated Markdown", async () => {
    await fc.assert(
      fc.asyncProperty(markdownText, (markdown) => expectStable(markdown)),
      { numRuns: 1000 },
    );
  }, 120_000);

  it("is stable over collected Markdown files", async () => {
    const files = collectedMarkdown({ files: /^readme\.md$/i, depth: 2, maxBytes: 200_000, limit: 80 });
    expect(files.length).toBeGreaterThan(20);
    for (const { name, text } of files) await expectStable(text, name);
  }, 300_000);
});
