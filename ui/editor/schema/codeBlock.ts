import { CodeBlock } from "@tiptap/extension-code-block";
import { createCodeHighlightingPlugin } from "../codeBlocks/codeHighlighting";

// The document's code block. A block without a language reads as "plaintext", so every saved fence
// names its language. Its text is coloured by its language (`codeBlocks/codeHighlighting.ts`).
export const codeBlock = CodeBlock.extend({
  addProseMirrorPlugins() {
    return [...(this.parent?.() ?? []), createCodeHighlightingPlugin()];
  },
}).configure({
  defaultLanguage: "plaintext",
});
