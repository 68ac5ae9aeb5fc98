// Test fixture, never imported by product code: the document store as the editor's tests see it.
// It follows the store's rules for what the editor touches (a reconciled Markdown is Modified when
// it differs from the Saved baseline; writes that change nothing notify nobody), so the editor's
// tests need nothing of the workspace. The flows' and tabs' tests run with the real store.
import { createListenerSet } from "../common/listenerSet";
import { createInProcessRunner } from "../editor/conversion/conversionRunner";
import { createConversions, type Conversions } from "../editor/conversion/conversions";
import type { ConversionRunner } from "../editor/conversion/conversionProtocol";
import type { LossyContent } from "../editor/conversion/lossyContent";
import type { EditorDocumentPort, EditorDocumentState } from "../editor/editorDocumentPort";
import { createEditorSession, type EditorSession } from "../editor/editorSession";
import type { LazyBlocksMemory } from "../editor/lazyBlocks/lazyBlocksPlugin";
import type { MermaidPreviews } from "../editor/codeBlocks/mermaidPreviews";

interface FixtureState extends EditorDocumentState {
  readonly activeDocument: {
    readonly rawLoadedContent: string;
    readonly lastSavedCanonicalContent: string;
    readonly frontMatter: string;
    readonly lossyContent: LossyContent | null;
  };
}

type Fields = Omit<FixtureState, "reconcileCurrentCanonicalMarkdown" | "markConvertedFromSource">;

const NO_DOCUMENT: Fields = {
  hasActiveDocument: false,
  isDirty: false,
  currentCanonicalMarkdown: "",
  activeDocument: { rawLoadedContent: "", lastSavedCanonicalContent: "", frontMatter: "", lossyContent: null },
};

/** A document store for the editor's tests. */
export interface DocumentFixture extends EditorDocumentPort {
  getState(): FixtureState;
  subscribe(listener: () => void): () => void;
  /** A file was opened: the text as read and its canonical Markdown (after its front matter), Saved. */
  load(rawMarkdown: string, canonicalMarkdown: string, frontMatter?: string): void;
  /** A new untitled document with this canonical Markdown, Saved. */
  newUntitled(canonicalMarkdown: string): void;
  /** Back to no document (the last tab closed). */
  close(): void;
}

/** Makes a document store for one test. */
export function createDocumentFixture(): DocumentFixture {
  const listeners = createListenerSet();
  let fields: Fields = NO_DOCUMENT;
  const write = (next: Partial<Fields>) => {
    const changed = (Object.keys(next) as (keyof Fields)[]).some((key) => !Object.is(fields[key], next[key]));
    if (!changed) return;
    fields = { ...fields, ...next };
    state = withAction(fields);
    listeners.notify();
  };
  const withAction = (current: Fields): FixtureState => ({
    ...current,
    reconcileCurrentCanonicalMarkdown: (markdown) =>
      write({
        currentCanonicalMarkdown: markdown,
        isDirty: markdown !== fields.activeDocument.lastSavedCanonicalContent,
      }),
    markConvertedFromSource: ({ frontMatter, lossyContent }) =>
      write({ activeDocument: { ...fields.activeDocument, frontMatter, lossyContent } }),
  });
  let state = withAction(fields);
  return {
    getState: () => state,
    setState: write,
    subscribe: listeners.subscribe,
    load(rawMarkdown, canonicalMarkdown, frontMatter = "") {
      write({
        hasActiveDocument: true,
        isDirty: false,
        currentCanonicalMarkdown: canonicalMarkdown,
        activeDocument: {
          rawLoadedContent: rawMarkdown,
          lastSavedCanonicalContent: canonicalMarkdown,
          frontMatter,
          lossyContent: null,
        },
      });
    },
    newUntitled(canonicalMarkdown) {
      write({
        hasActiveDocument: true,
        isDirty: false,
        currentCanonicalMarkdown: canonicalMarkdown,
        activeDocument: {
          rawLoadedContent: "",
          lastSavedCanonicalContent: canonicalMarkdown,
          frontMatter: "",
          lossyContent: null,
        },
      });
    },
    close: () => write(NO_DOCUMENT),
  };
}

/** Conversions over the in-process pipelines (or the given runner) and a store of their own. */
export function createTestConversions(runner: ConversionRunner = createInProcessRunner()): Conversions {
  return createConversions({ store: createDocumentFixture(), runner });
}

/** An editor session over a store fixture and the in-process pipelines (or the given runner). */
export function createTestSession(
  runner: ConversionRunner = createInProcessRunner(),
  lazyBlocks?: LazyBlocksMemory,
  mermaid?: MermaidPreviews,
): {
  session: EditorSession;
  store: DocumentFixture;
} {
  const store = createDocumentFixture();
  return { session: createEditorSession({ store, runner, lazyBlocks, mermaid }), store };
}
