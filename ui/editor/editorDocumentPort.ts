// What the editor reads of, and writes to, the document store around it. The workspace's store
// fits these as it is; the editor knows nothing else of the workspace.
import type { LossyContent } from "./conversion/lossyContent";

/** The part of the store's state the editor reads, with the one action it calls. */
export interface EditorDocumentState {
  readonly hasActiveDocument: boolean;
  readonly isDirty: boolean;
  readonly currentCanonicalMarkdown: string;
  readonly activeDocument: {
    readonly rawLoadedContent: string;
    /** The document's front matter, kept out of the formatted editor; empty when it has none. */
    readonly frontMatter: string;
  };
  /** Records the canonical Markdown of the editor's content; Modified follows from the baseline. */
  reconcileCurrentCanonicalMarkdown(markdown: string): void;
  /**
   * The formatted editor was loaded from the source text: its front matter is now the document's,
   * and what the formatted editor cannot keep of it is what a formatted save would drop.
   */
  markConvertedFromSource(converted: { frontMatter: string; lossyContent: LossyContent; text: string }): void;
}

/** The document store, as far as the editor uses it. */
export interface EditorDocumentPort {
  getState(): EditorDocumentState;
  /** Writes the source text's Markdown and Modified state as they are (the source-text rule). */
  setState(fields: { currentCanonicalMarkdown: string; isDirty: boolean }): void;
}
