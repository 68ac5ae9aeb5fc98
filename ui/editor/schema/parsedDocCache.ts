import type { Node as ProseMirrorNode } from "@tiptap/pm/model";

/**
 * The document parsed while normalising a file's HTML, kept until the editor loads exactly that
 * HTML, so a large file is parsed once instead of twice. Only the latest one is kept. With `prepare`,
 * what the editor makes of the document before showing it is made ahead, in a task of its own, while
 * the opening still waits for the document's Markdown.
 */
export interface ParsedDocCache<Prepared = never> {
  remember(html: string, doc: ProseMirrorNode): void;
  /** The parsed document for this HTML if it is the one remembered; forgets it either way. */
  take(html: string): ParsedDoc<Prepared> | null;
}

/** A remembered document, with what was made of it ahead if that has run. */
export interface ParsedDoc<Prepared> {
  readonly doc: ProseMirrorNode;
  readonly prepared: Prepared | null;
}

/** An empty cache; the editor session owns one. `later` runs a task once the current one is done. */
export function createParsedDocCache<Prepared = never>(
  prepare?: (doc: ProseMirrorNode) => Prepared,
  later: (task: () => void) => void = (task) => setTimeout(task, 0),
): ParsedDocCache<Prepared> {
  type Entry = { html: string; doc: ProseMirrorNode; prepared: Prepared | null };
  let last: Entry | null = null;
  return {
    remember(html, doc) {
      const entry: Entry = { html, doc, prepared: null };
      last = entry;
      if (!prepare) return;
      later(() => {
        // Taken or replaced meanwhile: nobody would use it.
        if (last === entry) entry.prepared = prepare(doc);
      });
    },
    take(html) {
      const hit = last !== null && last.html === html ? { doc: last.doc, prepared: last.prepared } : null;
      last = null;
      return hit;
    },
  };
}
