import { CodeBlock } from "@tiptap/extension-code-block";

// The document's code block. A block without a language reads as "plaintext", so every saved fence
// names its language. The highlighting plug-in and the node view are added by extending this
// extension (`codeBlock.extend({ addProseMirrorPlugins, addNodeView })`) where code blocks are drawn.
export const codeBlock = CodeBlock.configure({
  defaultLanguage: "plaintext",
});
