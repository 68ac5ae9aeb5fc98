import { DOMSerializer, type Mark, type Node as ProseMirrorNode, type Schema } from "@tiptap/pm/model";
import { Plugin } from "@tiptap/pm/state";
import type { MarkViewConstructor } from "@tiptap/pm/view";

// Code is not spell-checked: code blocks and inline code are drawn with the web view's spell
// checking off. Only the drawn DOM carries the attribute; the editor HTML is written by the schema's
// serializer and never holds it. Being part of how a block or mark is drawn, it costs nothing per
// keystroke, whatever the document's size.

/** Turns spell checking off in the drawn DOM of a code block (`contentDOM` is where its text goes). */
export function uncheckCodeBlock(block: ProseMirrorNode, contentDOM: HTMLElement | null): void {
  if (block.type.spec.code && contentDOM) contentDOM.setAttribute("spellcheck", "false");
}

/** Draws the schema's code marks (inline code) with spell checking off. */
export function createCodeSpellingPlugin(schema: Schema): Plugin {
  const markViews: Record<string, MarkViewConstructor> = {};
  for (const type of Object.values(schema.marks)) {
    const toDOM = type.spec.toDOM;
    if (!type.spec.code || !toDOM) continue;
    markViews[type.name] = (mark: Mark, _view, inline: boolean) => {
      const rendered = DOMSerializer.renderSpec(document, toDOM(mark, inline));
      (rendered.dom as HTMLElement).setAttribute("spellcheck", "false");
      return { dom: rendered.dom, contentDOM: rendered.contentDOM };
    };
  }
  return new Plugin({ props: { markViews } });
}
