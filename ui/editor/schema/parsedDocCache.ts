import type { Node as ProseMirrorNode } from "@tiptap/pm/model";

/**
 * The document parsed while normalising a file's HTML, kept until the editor loads exactly that
 * HTML, so a large file is parsed once instead of twice. Only the latest one is kept.
 */
export interface ParsedDocCache {
  remember(html: string, doc: ProseMirrorNode): void;
  /** The parsed document for this HTML if it is the one remembered; forgets it either way. */
  take(html: string): ProseMirrorNode | null;
}

/** An empty cache; the editor session owns one. */
export function createParsedDocCache(): ParsedDocCache {
  let last: { html: string; doc: ProseMirrorNode } | null = null;
  return {
    remember(html, doc) {
      last = { html, doc };
    },
    take(html) {
      const hit = last !== null && last.html === html ? last.doc : null;
      last = null;
      return hit;
    },
  };
}
