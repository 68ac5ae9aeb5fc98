import { DOMSerializer, type Node as ProseMirrorNode } from "@tiptap/pm/model";
import { EditorState } from "@tiptap/pm/state";
import { describe, expect, it } from "vitest";
import { sampleMarkdown } from "../../../bench/conversion/page/sampleMarkdown";
import { collectedMarkdown } from "../conversion/markdownCorpus";
import { markdownToHtml } from "../conversion/markdownToHtml";
import { createEditorSchema } from "./editorSchema";
import { createHtmlStringWriter } from "./htmlStringWriter";
import { createEditorCodec } from "./editorSchema";

// Block HTML is written as a string where the schema's specs allow it; it must be exactly what the
// DOM serializer's elements print.

const schema = createEditorSchema();
const codec = createEditorCodec(schema);
const serializer = DOMSerializer.fromSchema(schema);
const write = createHtmlStringWriter(serializer);
const printed = (block: ProseMirrorNode) => (serializer.serializeNode(block) as Element).outerHTML;

/** Every block of the HTML: what the writer gives, what the DOM prints, and whether the writer took it. */
function compare(html: string) {
  return codec
    .parseEditorHtml(html)
    .content.content.map((block) => ({ written: write(block), printed: printed(block) }));
}

describe("writing block HTML as a string", () => {
  it.each([
    ["marks, nested and shared", "<p>a <strong>b <em>c</em></strong><em> d</em> <code>e</code> <s>f</s></p>"],
    ["escapes in text", "<p>1 &lt; 2 &amp;&amp; 3 &gt; 2, a\u00a0b \"quoted\" 'single'</p>"],
    [
      "escapes in attributes",
      '<p><a href="/x?a=1&amp;b=&quot;2&quot;&lt;3&gt;">link</a> <img src="a b.png" alt="x &amp; &quot;y&quot;" title="t\u00a0t"></p>',
    ],
    ["links spanning marks", '<p><a href="u"><strong>bold</strong> plain</a><a href="v">next</a></p>'],
    ["headings and rules", "<h1>One</h1><h3>Three</h3><hr><h6>Six</h6>"],
    ["lists", '<ul><li><p>a</p><ol start="3"><li><p>b</p></li></ol></li></ul><ol start="0"><li><p>c</p></li></ol>'],
    [
      "task lists",
      '<ul data-type="taskList"><li data-type="taskItem" data-checked="true"><p>done</p></li><li data-type="taskItem" data-checked="false"><p>open</p></li></ul>',
    ],
    ["quotes and breaks", "<blockquote><p>a<br>b</p><blockquote><p>c</p></blockquote></blockquote>"],
    ["tables", "<table><tbody><tr><th><p>h &amp; h</p></th></tr><tr><td><p>c</p></td></tr></tbody></table>"],
    [
      "code blocks",
      '<pre><code class="language-js">let a = "&lt;b&gt;";\n\n  x</code></pre><pre><code>\nleading line feed</code></pre>',
    ],
    ["empty blocks", "<p></p><ul><li><p></p></li></ul>"],
  ])("%s", (_name, html) => {
    for (const { written, printed: expected } of compare(html)) expect(written).toBe(expected);
  });

  it("is the printed HTML for every block of real documents", () => {
    const texts = [
      sampleMarkdown(200_000),
      ...collectedMarkdown({ files: /^readme\.md$/i, depth: 2, maxBytes: 200_000, limit: 40 }).map((f) => f.text),
    ];
    let taken = 0;
    let blocks = 0;
    for (const text of texts) {
      for (const { written, printed: expected } of compare(markdownToHtml(text))) {
        blocks += 1;
        if (written === null) continue;
        taken += 1;
        expect(written).toBe(expected);
      }
    }
    // The writer is for the common case: it must take nearly every block, not leave them to the DOM.
    expect(taken).toBeGreaterThan(blocks * 0.95);
  }, 120_000);

  it("writes a long table or list again as the DOM prints it after edits in some of its rows", () => {
    const rows = Array.from({ length: 120 }, (_, i) => `<tr><td><p>r${i}</p></td><td><p>v${i}</p></td></tr>`).join("");
    const items = Array.from({ length: 80 }, (_, i) => `<li><p>item ${i}</p></li>`).join("");
    let state = EditorState.create({
      doc: codec.parseEditorHtml(`<table><tbody>${rows}</tbody></table><ul>${items}</ul>`),
    });
    const positionOf = (text: string) => {
      let at = -1;
      state.doc.descendants((node, pos) => {
        if (at < 0 && node.isText && node.text === text) at = pos;
        return at < 0;
      });
      return at;
    };
    const expectPrinted = () => {
      for (const block of state.doc.content.content) expect(write(block)).toBe(printed(block));
    };
    expectPrinted();
    // Typing in rows and items: the rows and items around keep their nodes, the changed ones are new.
    for (const text of ["r0", "v57", "r119", "item 40", "item 79"]) {
      state = state.apply(state.tr.insertText(" & <typed>", positionOf(text) + 1));
      expectPrinted();
    }
    state = state.apply(state.tr.delete(positionOf("item 3"), positionOf("item 3") + 2));
    expectPrinted();
  });

  it("can keep specs by attributes: every type's spec reads nothing of a node but its type and attributes", () => {
    // The writer keeps the spec written for an attributes object (nodes with the defaults share one).
    // A type whose spec read a node's content would be written with another node's: this fails first.
    const onlyTypeAndAttrs = <T extends object>(real: T, allowed: string[]) =>
      new Proxy(real, {
        get(target, key, receiver) {
          if (typeof key === "string" && !allowed.includes(key)) throw new Error(`the spec reads "${key}"`);
          return Reflect.get(target, key, receiver) as unknown;
        },
      });
    for (const type of Object.values(schema.nodes)) {
      const toDOM = serializer.nodes[type.name];
      if (type.isText || !toDOM) continue;
      const node = type.createAndFill() ?? type.create();
      expect(() => toDOM(onlyTypeAndAttrs(node, ["type", "attrs"])), type.name).not.toThrow();
    }
    for (const type of Object.values(schema.marks)) {
      const toDOM = serializer.marks[type.name];
      if (!toDOM) continue;
      const mark = type.create(type.name === "link" ? { href: "https://a.example" } : null);
      expect(() => toDOM(onlyTypeAndAttrs(mark, ["type", "attrs"]), true), type.name).not.toThrow();
    }
  });
});
