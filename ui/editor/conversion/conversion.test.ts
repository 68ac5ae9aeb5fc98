import { describe, expect, it } from "vitest";
import { createTestConversions } from "../../testing/editorDocument";

const { editorToMarkdown, markdownToEditor } = createTestConversions();

const A = 'target="_blank" rel="noopener noreferrer nofollow"';

// Markdown in → editor HTML and canonical Markdown out. `html` is checked when given.
const CASES: { name: string; md: string; html?: string; canonical: string }[] = [
  { name: "empty file", md: "", html: "<p></p>", canonical: "\n" },
  {
    name: "ATX and setext headings",
    md: "# H\n\nT\n===\n\nU\n---\n\n###### six ###",
    html: "<h1>H</h1><h1>T</h1><h2>U</h2><h6>six</h6>",
    canonical: "# H\n\n# T\n\n## U\n\n###### six\n",
  },
  {
    name: "heading with a hard break is setext",
    md: "Hello\\\nworld\n===",
    html: "<h1>Hello<br>world</h1>",
    canonical: "Hello\\\nworld\n=====\n",
  },
  { name: "soft break becomes a space", md: "a\nb", html: "<p>a b</p>", canonical: "a b\n" },
  { name: "hard break with two spaces", md: "a  \nb", html: "<p>a<br>b</p>", canonical: "a\\\nb\n" },
  { name: "a backslash at a paragraph's end is text", md: "a\\", canonical: "a\\\\\n" },
  {
    name: "emphasis, strong, strike",
    md: "_a_ __b__ ~c~ ~~d~~",
    html: "<p><em>a</em> <strong>b</strong> <s>c</s> <s>d</s></p>",
    canonical: "*a* **b** ~~c~~ ~~d~~\n",
  },
  {
    name: "code spans pick their delimiter",
    md: "``a`b`` `` `x` ``",
    html: "<p><code>a`b</code> <code>`x`</code></p>",
    canonical: "``a`b`` `` `x` ``\n",
  },
  {
    name: "bullet lists are loose with -",
    md: "- a\n- b\n",
    html: "<ul><li><p>a</p></li><li><p>b</p></li></ul>",
    canonical: "- a\n\n- b\n",
  },
  { name: "a bullet list after a bullet list uses *", md: "* a\n+ b", canonical: "- a\n\n* b\n" },
  {
    name: "ordered list from 0 keeps its start",
    md: "0. a\n1. b\n\n- x\n\n0) y\n1) z",
    html: '<ol start="0"><li><p>a</p></li><li><p>b</p></li></ol><ul><li><p>x</p></li></ul><ol start="0"><li><p>y</p></li><li><p>z</p></li></ol>',
    canonical: "0. a\n\n1. b\n\n- x\n\n0. y\n\n1. z\n",
  },
  {
    name: "ordered list keeps its start; a following one uses )",
    md: "3. a\n4. b\n5. c\n\n1) x",
    canonical: "3. a\n\n4. b\n\n5. c\n\n1) x\n",
  },
  {
    name: "nested lists indent by the marker width",
    md: "- a\n  - b\n\n10. x\n    1. y",
    canonical: "- a\n\n  - b\n\n10. x\n\n    1. y\n",
  },
  {
    name: "task list",
    md: "- [x] done\n- [ ] open",
    html: '<ul data-type="taskList"><li data-checked="true" data-type="taskItem"><p>done</p></li><li data-checked="false" data-type="taskItem"><p>open</p></li></ul>',
    canonical: "- [x] done\n\n- [ ] open\n",
  },
  { name: "upper-case X is checked", md: "- [X] a", canonical: "- [x] a\n" },
  { name: "empty task item keeps its box", md: "- [ ] &#x20;\n- [x] b", canonical: "- [ ] &#x20;\n\n- [x] b\n" },
  {
    name: "mixed list splits into runs, keeping texts and states",
    md: "- [x] a\n- b\n- [ ] c",
    html: '<ul data-type="taskList"><li data-checked="true" data-type="taskItem"><p>a</p></li></ul><ul><li><p>b</p></li></ul><ul data-type="taskList"><li data-checked="false" data-type="taskItem"><p>c</p></li></ul>',
    canonical: "- [x] a\n\n* b\n\n- [ ] c\n",
  },
  {
    name: "mixed ordered list keeps the numbers of plain items",
    md: "1. [ ] a\n2. b\n3. c",
    canonical: "- [ ] a\n\n2. b\n\n3. c\n",
  },
  {
    name: "block quote",
    md: "> q\n>\n> r",
    html: "<blockquote><p>q</p><p>r</p></blockquote>",
    canonical: "> q\n>\n> r\n",
  },
  {
    name: "fence without language is plaintext",
    md: "```\nx\n```",
    html: '<pre><code class="language-plaintext">x\n</code></pre>',
    canonical: "```plaintext\nx\n```\n",
  },
  { name: "info string keeps its first word", md: "```js title\nx\n```", canonical: "```js\nx\n```\n" },
  { name: "indented code becomes fenced", md: "    a\n\n    b", canonical: "```plaintext\na\n\nb\n```\n" },
  { name: "fence grows past backtick runs inside", md: "~~~md\n```\n~~~", canonical: "````md\n```\n````\n" },
  {
    name: "mermaid",
    md: "```mermaid\ngraph TD\n```",
    html: '<pre><code class="language-mermaid">graph TD\n</code></pre>',
    canonical: "```mermaid\ngraph TD\n```\n",
  },
  { name: "thematic breaks", md: "---\n\n___", html: "<hr><hr>", canonical: "***\n\n***\n" },
  {
    name: "autolinks and literal URLs",
    md: "<https://a.b> https://x.y www.z.com <mailto:a@b.c>",
    html: `<p><a ${A} href="https://a.b">https://a.b</a> <a ${A} href="https://x.y">https://x.y</a> <a ${A} href="http://www.z.com">www.z.com</a> <a ${A} href="mailto:a@b.c">mailto:a@b.c</a></p>`,
    canonical: "<https://a.b> <https://x.y> [www.z.com](http://www.z.com) <mailto:a@b.c>\n",
  },
  {
    name: "link titles are lost, relative paths kept",
    md: "[a](docs/a.md 't')",
    html: `<p><a ${A} href="docs/a.md">a</a></p>`,
    canonical: "[a](docs/a.md)\n",
  },
  {
    name: "destinations that look like numbers or booleans stay text",
    md: "[a](3) [b](true) ![c](7)",
    html: `<p><a ${A} href="3">a</a> <a ${A} href="true">b</a> <img src="7" alt="c"></p>`,
    canonical: "[a](3) [b](true) ![c](7)\n",
  },
  {
    name: "destination with spaces is percent-encoded on opening",
    md: "[a](<my file.md>)",
    canonical: "[a](my%20file.md)\n",
  },
  {
    name: "reference links become inline",
    md: '[r] and ![i][r]\n\n[r]: /u "T"',
    canonical: '[r](/u) and ![i](/u "T")\n',
  },
  {
    name: "image with title",
    md: '![alt](i.png "ti")',
    html: '<p><img src="i.png" alt="alt" title="ti"></p>',
    canonical: '![alt](i.png "ti")\n',
  },
  { name: "script links are not links", md: "[a](javascript:alert(1))", html: "<p>a</p>", canonical: "a\n" },
  {
    name: "table loses alignment, pads columns, escapes pipes",
    md: "| a | b |\n| :-: | --: |\n| 1 | 2\\|3 |\n| `x\\|y` |",
    html: "<table><tbody><tr><th><p>a</p></th><th><p>b</p></th></tr><tr><td><p>1</p></td><td><p>2|3</p></td></tr><tr><td><p><code>x|y</code></p></td><td><p></p></td></tr></tbody></table>",
    canonical: "| a      | b    |\n| ------ | ---- |\n| 1      | 2\\|3 |\n| `x\\|y` |      |\n",
  },
  {
    name: "empty 3×3 table",
    md: "| A | B | C |\n|-|-|-|\n| | | |\n| | | |",
    canonical: "| A | B | C |\n| - | - | - |\n|   |   |   |\n|   |   |   |\n",
  },
  {
    name: "footnotes become links, a heading and a list",
    md: "x[^N]\n\n[^N]: note",
    html: `<p>x<a ${A} href="#user-content-fn-n">1</a></p><h2>Footnotes</h2><ol><li><p>note <a ${A} href="#user-content-fnref-n">↩</a></p></li></ol>`,
    canonical: "x[1](#user-content-fn-n)\n\n## Footnotes\n\n1. note [↩](#user-content-fnref-n)\n",
  },
  {
    name: "raw HTML is dropped, inline text stays",
    md: "<div>x</div>\n\na <b>b</b> c <!-- c --><script>alert(1)</script>",
    html: "<p>a b c alert(1)</p>",
    canonical: "a b c alert(1)\n",
  },
  {
    name: "character references become characters",
    md: "&copy; AT&T",
    html: "<p>© AT&amp;T</p>",
    canonical: "© AT\\&T\n",
  },
  {
    name: "escapes only where text would be misread",
    md: "snake\\_case a\\*b \\# x\n\n\\# h\n\n1\\. n\n\n\\- d\n\n\\+ p\n\n\\> q",
    canonical: "snake\\_case a\\*b # x\n\n\\# h\n\n1\\. n\n\n\\- d\n\n\\+ p\n\n\\> q\n",
  },
  { name: "leading spaces in a paragraph are not kept", md: "&#x20; a", html: "<p>a</p>", canonical: "a\n" },
  { name: "empty lines shrink, trailing ones vanish", md: "a\n\n\n\nb\n\n\n", canonical: "a\n\nb\n" },
  { name: "CRLF and lone CR", md: "a\r\n\r\nb\rc", canonical: "a\n\nb c\n" },
  { name: "[X] in prose stays as written", md: "[X] prose", html: "<p>[X] prose</p>", canonical: "\\[X] prose\n" },
  {
    name: "code at column 1 stays byte for byte, empty lines at its end too",
    md: "```\n[X]  \n\n\n\ny\t\n\n\n```",
    html: '<pre><code class="language-plaintext">[X]  \n\n\n\ny\t\n\n\n</code></pre>',
    canonical: "```plaintext\n[X]  \n\n\n\ny\t\n\n\n```\n",
  },
  {
    name: "code in a list item stays byte for byte",
    md: "- a\n\n  ```\n  [X]  \n\n\n     \n  y\n\n  ```\n- b",
    html: '<ul><li><p>a</p><pre><code class="language-plaintext">[X]  \n\n\n   \ny\n\n</code></pre></li><li><p>b</p></li></ul>',
    canonical: "- a\n\n  ```plaintext\n  [X]  \n\n\n     \n  y\n\n  ```\n\n- b\n",
  },
  {
    name: "code in a quote stays byte for byte",
    md: "> ```js\n> x  \n>\n>\n> [X]\n>\n> ```",
    html: '<blockquote><pre><code class="language-js">x  \n\n\n[X]\n\n</code></pre></blockquote>',
    canonical: "> ```js\n> x  \n>\n>\n> [X]\n>\n> ```\n",
  },
  {
    name: "code nested in lists and quotes stays byte for byte",
    md: "- a\n\n  > 1. b\n  >\n  >    ````\n  >    ```  \n  >\n  >\n  >    [X]\n  >    ````",
    canonical: "- a\n\n  > 1. b\n  >\n  >    ````plaintext\n  >    ```  \n  >\n  >\n  >    [X]\n  >    ````\n",
  },
  {
    name: "a paragraph of raw HTML alone leaves nothing",
    md: '# T\n\n<a href="x"><img src="y"></a>\n\n&#x20;\n\n- a\n\n  <b></b>\n\n> <!-- c -->\n>\n> q\n\nb',
    html: "<h1>T</h1><ul><li><p>a</p></li></ul><blockquote><p>q</p></blockquote><p>b</p>",
    canonical: "# T\n\n- a\n\n> q\n\nb\n",
  },
  {
    name: "line breaks and spaces left by raw HTML go",
    md: "x <b></b>\\\ny\\\n<b></b>\n\n<i></i>\\\nz",
    html: "<p>x<br>y</p><p>z</p>",
    canonical: "x\\\ny\n\nz\n",
  },
  {
    name: "a line break at the edge of emphasis is saved outside it",
    md: "a *\\\nb* c",
    html: "<p>a<br><em>b</em> c</p>",
    canonical: "a\\\n*b* c\n",
  },
  {
    name: "text of a tight item ends with its last word before a block",
    md: "- a\n  e.g.\n  ```js\n  x\n  ```\n- b <b></b>\n  - c",
    html: '<ul><li><p>a e.g.</p><pre><code class="language-js">x\n</code></pre></li><li><p>b</p><ul><li><p>c</p></li></ul></li></ul>',
    canonical: "- a e.g.\n\n  ```js\n  x\n  ```\n\n- b\n\n  - c\n",
  },
  {
    name: "an image keeps the white space of its description and title",
    md: '![ a   b ](i.png "t   u")',
    html: '<p><img src="i.png" alt=" a   b " title="t   u"></p>',
    canonical: '![ a   b ](i.png "t   u")\n',
  },
  { name: "byte-order mark is dropped", md: "\ufeff# T", canonical: "# T\n" },
  { name: "NUL becomes the replacement character", md: "a\u0000b", canonical: "a\ufffdb\n" },
];

describe("markdownToEditor", () => {
  it.each(CASES)("$name", async ({ md, html, canonical }) => {
    const result = await markdownToEditor(md);
    if (html !== undefined) expect(result.editorContent).toBe(html);
    expect(result.canonicalMarkdown).toBe(canonical);
    // Opening never makes a file Modified: the update handler would derive exactly the same text.
    expect(await editorToMarkdown(result.editorContent)).toBe(canonical);
    // What is shown does not change on saving: the saved text opens as the same content.
    expect((await markdownToEditor(canonical)).editorContent).toBe(result.editorContent);
  });
});

// Editor HTML (as the editor can hold it) → canonical Markdown.
const EDITOR_CASES: { name: string; html: string; canonical: string }[] = [
  { name: "empty document", html: "<p></p>", canonical: "\n" },
  { name: "two spaces between words save as one; edges are not saved", html: "<p>  a  b  </p>", canonical: "a b\n" },
  { name: "snake_case is escaped", html: "<p>snake_case</p>", canonical: "snake\\_case\n" },
  {
    name: "only the line feed the editor adds to code is dropped",
    html: '<pre><code class="language-js">x\n\n\n</code></pre>',
    canonical: "```js\nx\n\n\n```\n",
  },
  {
    name: "code without a final line feed",
    html: '<pre><code class="language-js">x</code></pre>',
    canonical: "```js\nx\n```\n",
  },
  {
    name: "hard break in a table cell is a space",
    html: "<table><tbody><tr><th><p>a<br>b</p></th></tr></tbody></table>",
    canonical: "| a b |\n| --- |\n",
  },
  { name: "hard break in an ATX heading is a space", html: "<h3>a<br>b</h3>", canonical: "### a b\n" },
  {
    name: "space inside emphasis is a character reference",
    html: "<p><em>a </em>b</p>",
    canonical: "*a&#x20;*&#x62;\n",
  },
  { name: "hard breaks at a paragraph's edges are dropped", html: "<p><br>a<br></p>", canonical: "a\n" },
  {
    name: "destination with spaces in angle brackets",
    html: `<p><a ${A} href="my file.md">a</a></p>`,
    canonical: "[a](<my file.md>)\n",
  },
  { name: "pasted ordered list from 0", html: '<ol start="0"><li><p>a</p></li></ol>', canonical: "0. a\n" },
  { name: "pasted ordered list from below 0", html: '<ol start="-2"><li><p>a</p></li></ol>', canonical: "1. a\n" },
  {
    name: "invalid e-mail autolink is written as a link",
    html: `<p><a ${A} href="mailto:a@b_c">a@b_c</a></p>`,
    canonical: "[a@b\\_c](mailto:a@b_c)\n",
  },
  {
    name: "cell with several paragraphs stays one row, texts apart",
    html: "<table><tbody><tr><th><p>h</p></th></tr><tr><td><p>one</p><p>two</p></td></tr></tbody></table>",
    canonical: "| h       |\n| ------- |\n| one two |\n",
  },
  {
    name: "cell with a list, a quote and code",
    html:
      '<table><tbody><tr><th><p>h</p></th><th><p>k</p></th></tr><tr><td><ul><li><p>a</p></li><li><p>b</p></li></ul><ol start="3"><li><p>c</p></li></ol></td>' +
      '<td><blockquote><p>q</p></blockquote><pre><code class="language-js">x\ny|z\n</code></pre><ul data-type="taskList"><li data-checked="true" data-type="taskItem"><p>t</p></li></ul></td></tr></tbody></table>',
    canonical:
      "| h            | k                 |\n| ------------ | ----------------- |\n| - a - b 3. c | q `x y\\|z` \\[x] t |\n",
  },
];

describe("editorToMarkdown", () => {
  it.each(EDITOR_CASES)("$name", async ({ html, canonical }) => {
    expect(await editorToMarkdown(html)).toBe(canonical);
  });

  it.each([
    "<ul><li><p></p><h1>h</h1></li></ul>",
    "<ol><li><p></p><blockquote><p>q</p></blockquote></li><li><p>b</p></li></ol>",
    '<ul data-type="taskList"><li data-checked="false" data-type="taskItem"><p></p><h2>x</h2></li></ul>',
  ])("an item opening with an empty paragraph keeps its other blocks when it opens again: %s", async (html) => {
    expect((await markdownToEditor(await editorToMarkdown(html))).editorContent).toBe(html);
  });

  it("a table whose cells held blocks opens again as one table with the same cell texts", async () => {
    const html =
      "<table><tbody><tr><th><p>h</p></th><th><p>k</p></th></tr>" +
      '<tr><td><p>one</p><p>two</p></td><td><ul><li><p>a</p></li></ul><pre><code class="language-js">x\ny\n</code></pre></td></tr></tbody></table>';
    const reopened = await markdownToEditor(await editorToMarkdown(html));
    const table = new DOMParser().parseFromString(reopened.editorContent, "text/html");
    expect(table.querySelectorAll("table")).toHaveLength(1);
    expect([...table.querySelectorAll("td")].map((td) => td.textContent)).toEqual(["one two", "- a x y"]);
  });
});
