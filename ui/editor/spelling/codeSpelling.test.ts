// Spell checking is off for code, on the real editor of a session; the editor HTML stays unmarked.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createTestSession } from "../../testing/editorDocument";
import type { EditorSession } from "../editorSession";
import { stubLayoutForEditor } from "../../testing/noLayout";

let session: EditorSession;

beforeAll(() => {
  stubLayoutForEditor();
  ({ session } = createTestSession());
  document.body.append(session.editor.view.dom);
});

// Focusing the editor leaves a 20 ms selection check behind; it must run before the page goes away.
afterAll(async () => {
  await new Promise((resolve) => setTimeout(resolve, 50));
  session.editor.destroy();
});

// The text of every element the web view is told not to check.
/** The unchecked text of each block that has some (colours split a code block's text into several spans). */
const unchecked = () => {
  const byBlock = new Map<Element, string>();
  for (const element of session.editor.view.dom.querySelectorAll('[spellcheck="false"]')) {
    const block = element.closest("p, pre")!;
    byBlock.set(block, (byBlock.get(block) ?? "") + element.textContent);
  }
  return [...byBlock.values()];
};

// Where `text` starts in the document.
function positionOf(text: string): number {
  let found = -1;
  session.editor.state.doc.descendants((node, pos) => {
    const index = node.isText ? (node.text ?? "").indexOf(text) : -1;
    if (found < 0 && index >= 0) found = pos + index;
  });
  return found;
}

describe("spelling in code", () => {
  it("is off for code blocks, nested ones included, and inline code, and nowhere else", () => {
    session.setEditorHtml(
      '<p>prose with <code>inlineCode</code> here</p><pre><code class="language-js">let teh = 1;</code></pre>' +
        '<ul><li><p>item</p><pre><code class="language-plaintext">nested</code></pre></li></ul>',
    );
    expect(unchecked()).toEqual(["inlineCode", "let teh = 1;", "nested"]);
    expect(session.getEditorHtml()).not.toContain("spellcheck");
  });

  it("follows edits: typing keeps the marks, new code is marked, code turned back into prose is not", () => {
    session.setEditorHtml('<p>first</p><pre><code class="language-js">code</code></pre><p>last</p>');
    const { editor } = session;
    editor.chain().insertContentAt(positionOf("first"), "typed ").run();
    editor
      .chain()
      .insertContentAt(positionOf("code") + 2, "XY")
      .run();
    expect(unchecked()).toEqual(["coXYde"]);

    editor.chain().setTextSelection(positionOf("last")).setCodeBlock().run();
    expect(unchecked()).toEqual(["coXYde", "last"]);
    editor.chain().setTextSelection(positionOf("coXYde")).setParagraph().run();
    expect(unchecked()).toEqual(["last"]);

    editor
      .chain()
      .setTextSelection({ from: positionOf("typed"), to: positionOf("typed") + 5 })
      .setCode()
      .run();
    expect(unchecked()).toEqual(["typed", "last"]);
  });
});
