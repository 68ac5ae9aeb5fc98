import { describe, expect, it } from "vitest";
import { createEditorCodec } from "./editorSchema";

const { parseEditorHtml, serializeEditorDoc } = createEditorCodec();

// Read into the editor, line breaks are what the saved Markdown keeps of them.
const A = 'target="_blank" rel="noopener noreferrer nofollow"';
const CASES: [name: string, html: string, read: string][] = [
  ["breaks at the ends and spaces around breaks go", "<p><em><br></em> a <br> b <br></p>", "<p>a<br>b</p>"],
  [
    "formatting across a break stays on it",
    "<p><em>a<br>b</em> <s>c<br><br>d</s></p>",
    "<p><em>a<br>b</em> <s>c<br><br>d</s></p>",
  ],
  [
    "formatting that ends or starts at a break leaves it",
    `<p><em>a<br></em><a ${A} href="u"><em>b</em></a><strong><br>c</strong></p>`,
    `<p><em>a</em><br><a ${A} href="u"><em>b</em></a><br><strong>c</strong></p>`,
  ],
  ["a link keeps a break at its edge", `<p>a<a ${A} href="u"><br>b</a></p>`, `<p>a<a ${A} href="u"><br>b</a></p>`],
  ["nested blocks too", "<ul><li><p><br>a</p></li></ul>", "<ul><li><p>a</p></li></ul>"],
];

describe("reading line breaks", () => {
  it.each(CASES)("%s", (_, html, read) => {
    expect(serializeEditorDoc(parseEditorHtml(html))).toBe(read);
  });
});
