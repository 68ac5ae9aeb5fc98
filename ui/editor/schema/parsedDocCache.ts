import type { Node as ProseMirrorNode } from "@tiptap/pm/model";

// The document parsed while normalising a file's HTML, kept until the editor loads exactly that HTML,
// so a large file is parsed once instead of twice. Only the latest one is kept.
let last: { html: string; doc: ProseMirrorNode } | null = null;

export function rememberParsedDoc(html: string, doc: ProseMirrorNode): void {
  last = { html, doc };
}

/** The parsed document for this HTML if it is the one remembered; forgets it either way. */
export function takeParsedDoc(html: string): ProseMirrorNode | null {
  const hit = last !== null && last.html === html ? last.doc : null;
  last = null;
  return hit;
}
