import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { createTestConversions } from "../../testing/editorDocument";
import { collectedMarkdown } from "./markdownCorpus";

const { markdownToEditor } = createTestConversions();

// Saving the canonical Markdown and opening it again must give the same canonical Markdown, over
// generated text made of Markdown's syntax characters and over real-world Markdown files.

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

async function canonical(markdown: string): Promise<string> {
  return (await markdownToEditor(markdown)).canonicalMarkdown;
}

async function expectStable(markdown: string): Promise<void> {
  const opened = await markdownToEditor(markdown);
  const reopened = await markdownToEditor(opened.canonicalMarkdown);
  expect(reopened.canonicalMarkdown, `input ${JSON.stringify(markdown)}`).toBe(opened.canonicalMarkdown);
  // Empty paragraphs, line breaks at a block's edge, spaces before a line break or opening a
  // paragraph and white space around an image's description are not saved, and the line clean-up may change text inside code
  // that sits in a list or quote, and "[X]" in prose; everything else opens again as the same editor
  // content.
  if (!/\[X\]|```|~~~| {4}|\t/.test(markdown)) {
    const withoutEmpty = (html: string) =>
      html
        .replace(/ +<br>/g, "<br>")
        .replace(/<p> +/g, "<p>")
        .replace(/(<(?:p|h[1-6])>)(?:<br>)+|(?:<br>)+(<\/(?:p|h[1-6])>)/g, "$1$2")
        .replaceAll("<p></p>", "")
        .replace(/ alt="([^"]*)"/g, (_, alt: string) => ` alt="${alt.replace(/\s+/g, " ").trim()}"`);
    expect(withoutEmpty(reopened.editorContent), `input ${JSON.stringify(markdown)}`).toBe(
      withoutEmpty(opened.editorContent),
    );
  }
}

describe("canonical form", () => {
  it.each(["&# \\\n</b>", "![# ]()", "- # \n  #> "])("is stable for the found case %j", async (markdown) => {
    await expectStable(markdown);
  });

  it("is stable over generated Markdown", async () => {
    await fc.assert(fc.asyncProperty(markdownText, expectStable), { numRuns: 1000 });
  }, 120_000);

  it("is stable over collected Markdown files", async () => {
    const files = collectedMarkdown({ files: /^readme\.md$/i, depth: 2, maxBytes: 200_000, limit: 80 });
    expect(files.length).toBeGreaterThan(20);
    for (const { name, text } of files) {
      const first = await canonical(text);
      const second = await canonical(first);
      expect(second, name).toBe(first);
    }
  }, 300_000);
});
