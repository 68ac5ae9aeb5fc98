import { useSyncExternalStore } from "react";
import { createListenerSet } from "../common/listenerSet";
import type { LossyContent } from "../editor/conversion/lossyContent";
import { baseName } from "./paths/documentPaths";

// The one observable record of the document the editor is showing. Every change builds new
// records; a tab snapshot holding an older `activeDocument` is never altered behind its back.

/** What the editor shows: nothing, a file, or a document not saved anywhere yet. */
export type DocumentKind = "none" | "file" | "untitled";

/** The record of the document shown: where it lives, its baseline and what is known of its file. */
export interface DocumentRecord {
  readonly kind: DocumentKind;
  readonly path: string | null;
  readonly name: string | null;
  /** The text as read by the last load or written by the last save, without a byte-order mark. */
  readonly rawLoadedContent: string;
  /** The baseline is the whole file: the front matter and the canonical Markdown of the rest. */
  readonly lastSavedCanonicalContent: string;
  readonly lastSavedAt: string | null;
  readonly fileMtime: number | null;
  readonly lastKnownPath: string | null;
  readonly hasExternalChangeWarning: boolean;
  readonly externalChangeDetectedAt: string | null;
  readonly lastReloadedAt: string | null;
  readonly lastObservedDiskMtime: number | null;
  readonly isDiskVersionInSyncWithBaseline: boolean;
  readonly hasEverBeenSaved: boolean;
  /** The file started with a byte-order mark when it was last read; saves write it back. */
  readonly hasByteOrderMark: boolean;
  /** The front matter the formatted editor's Markdown is written after, byte for byte; empty when none. */
  readonly frontMatter: string;
  /**
   * What of the text the formatted editor was loaded from it cannot keep (null: nothing, or it was
   * dropped by a save the user agreed to).
   */
  readonly lossyContent: LossyContent | null;
  /**
   * The text the formatted editor was last loaded from (the file as read, or the source text when
   * leaving source mode): a save that writes it, or `rawLoadedContent`, keeps everything.
   */
  readonly formattedFromText: string;
  /** The user put the notice about that content away. */
  readonly lossyNoticeDismissed: boolean;
}

/** The six document fields: what a tab snapshot keeps and writes back on activation. */
export interface DocumentFields {
  readonly activeDocument: DocumentRecord;
  readonly currentCanonicalMarkdown: string;
  readonly isDirty: boolean;
  readonly currentFilePath: string | null;
  readonly isUntitled: boolean;
  readonly hasActiveDocument: boolean;
}

/** A file read from disk and converted. */
export interface MarkLoadedArgs {
  rawMarkdown: string;
  canonicalMarkdown: string;
  path: string;
  fileMtime: number | null;
  source: "open" | "reload";
  /** The file started with a byte-order mark (taken off `rawMarkdown`); false when not given. */
  hasByteOrderMark?: boolean;
  /** The file's front matter (also at the start of `rawMarkdown` and `canonicalMarkdown`); none when not given. */
  frontMatter?: string;
  /** What of the file the formatted editor cannot keep; nothing when not given. */
  lossyContent?: LossyContent | null;
}

/** Markdown written to disk (a null path: the document stays untitled). */
export interface MarkSavedArgs {
  canonicalMarkdown: string;
  path: string | null;
  fileMtime: number | null;
}

/** The store's actions, found on its state. */
export interface DocumentActions {
  markLoaded(args: MarkLoadedArgs): void;
  markSaved(args: MarkSavedArgs): void;
  markNewUntitled(args: { canonicalMarkdown: string }): void;
  reconcileCurrentCanonicalMarkdown(markdown: string): void;
  setFilePath(path: string | null): void;
  markExternalChangeWarning(args: { detectedAt: string; detectedMtime: number | null }): void;
  clearExternalChangeWarning(): void;
  /** The formatted editor was loaded from this source text, with its front matter and its lossy content. */
  markConvertedFromSource(args: { frontMatter: string; lossyContent: LossyContent | null; text: string }): void;
  /** A save the user agreed to dropped the content the formatted editor cannot keep. */
  forgetLossyContent(): void;
  /** The notice about content the formatted editor cannot keep is put away for this document. */
  dismissLossyNotice(): void;
}

/** The store's state: the document fields with the actions. */
export type DocumentStoreState = DocumentFields & DocumentActions;

/** Told of every change, with the state before it. */
export type DocumentStoreListener = (state: DocumentStoreState, previous: DocumentStoreState) => void;

/** The record while no document is shown. */
export const EMPTY_DOCUMENT_RECORD: DocumentRecord = Object.freeze({
  kind: "none",
  path: null,
  name: null,
  rawLoadedContent: "",
  lastSavedCanonicalContent: "",
  lastSavedAt: null,
  fileMtime: null,
  lastKnownPath: null,
  hasExternalChangeWarning: false,
  externalChangeDetectedAt: null,
  lastReloadedAt: null,
  lastObservedDiskMtime: null,
  isDiskVersionInSyncWithBaseline: true,
  hasEverBeenSaved: false,
  hasByteOrderMark: false,
  frontMatter: "",
  lossyContent: null,
  formattedFromText: "",
  lossyNoticeDismissed: false,
});

/** The values the store starts with, and returns to when the last tab closes. */
export const INITIAL_DOCUMENT_FIELDS: DocumentFields = Object.freeze({
  activeDocument: EMPTY_DOCUMENT_RECORD,
  currentCanonicalMarkdown: "",
  isDirty: false,
  currentFilePath: null,
  isUntitled: false,
  hasActiveDocument: false,
});

/** What a document store is made with. */
export interface DocumentStoreOptions {
  /** The time stamps of loads and saves come from here (tests pin it). */
  clock?: () => Date;
}

/**
 * The document store. `getState()` gives the current record with its actions; `setState` is the
 * direct writer (shallow merge of document fields, used by the source-text rule, the save flows'
 * write-back, tab activation and the rename follow-up); `subscribe` returns its unsubscribe.
 */
export interface DocumentStore {
  getState(): DocumentStoreState;
  setState(partial: Partial<DocumentFields>): void;
  subscribe(listener: DocumentStoreListener): () => void;
  /** Returns the store to its initial values (closing the last tab). */
  reset(): void;
}

const WARNING_CLEARED = {
  hasExternalChangeWarning: false,
  externalChangeDetectedAt: null,
  isDiskVersionInSyncWithBaseline: true,
} as const;

// Two reports of the same counts are one.
function sameLossyContent(a: LossyContent | null, b: LossyContent | null): boolean {
  if (a === null || b === null) return a === b;
  return (Object.keys(a) as (keyof LossyContent)[]).every((kind) => a[kind] === b[kind]);
}

/** Makes the page's one document store, starting with no document. */
export function createDocumentStore({ clock = () => new Date() }: DocumentStoreOptions = {}): DocumentStore {
  const listeners = createListenerSet<[DocumentStoreState, DocumentStoreState]>();
  const now = () => clock().toISOString();

  /** Shallow merge of top-level fields; notifies subscribers only when some field changed. */
  function setState(partial: Partial<DocumentFields>): void {
    let changed = false;
    for (const key of Object.keys(partial) as (keyof DocumentFields)[]) {
      if (!Object.is(state[key], partial[key])) {
        changed = true;
        break;
      }
    }
    if (!changed) return;
    const previous = state;
    state = { ...state, ...partial };
    listeners.notify(state, previous);
  }

  const actions: DocumentActions = {
    markLoaded({
      rawMarkdown,
      canonicalMarkdown,
      path,
      fileMtime,
      source,
      hasByteOrderMark = false,
      frontMatter = "",
      lossyContent = null,
    }) {
      const at = now();
      setState({
        currentCanonicalMarkdown: canonicalMarkdown,
        currentFilePath: path,
        isDirty: false,
        isUntitled: false,
        hasActiveDocument: true,
        activeDocument: {
          kind: "file",
          path,
          name: baseName(path),
          rawLoadedContent: rawMarkdown,
          lastSavedCanonicalContent: canonicalMarkdown,
          lastSavedAt: at,
          fileMtime,
          lastObservedDiskMtime: fileMtime,
          lastKnownPath: path,
          ...WARNING_CLEARED,
          lastReloadedAt: source === "reload" ? at : null,
          hasEverBeenSaved: true,
          hasByteOrderMark,
          frontMatter,
          lossyContent,
          formattedFromText: rawMarkdown,
          lossyNoticeDismissed: false,
        },
      });
    },

    markSaved({ canonicalMarkdown, path, fileMtime }) {
      const previous = state.activeDocument;
      setState({
        currentCanonicalMarkdown: canonicalMarkdown,
        currentFilePath: path,
        isDirty: false,
        isUntitled: path === null,
        hasActiveDocument: true,
        activeDocument: {
          ...previous,
          kind: path === null ? "untitled" : "file",
          path,
          name: path === null ? null : baseName(path),
          rawLoadedContent: canonicalMarkdown,
          lastSavedCanonicalContent: canonicalMarkdown,
          lastKnownPath: path,
          lastSavedAt: now(),
          fileMtime,
          lastObservedDiskMtime: fileMtime,
          ...WARNING_CLEARED,
          hasEverBeenSaved: previous.hasEverBeenSaved || path !== null,
        },
      });
    },

    markNewUntitled({ canonicalMarkdown }) {
      setState({
        currentCanonicalMarkdown: canonicalMarkdown,
        currentFilePath: null,
        isDirty: false,
        isUntitled: true,
        hasActiveDocument: true,
        activeDocument: {
          kind: "untitled",
          path: null,
          name: null,
          rawLoadedContent: "",
          lastSavedCanonicalContent: canonicalMarkdown,
          lastSavedAt: null,
          fileMtime: null,
          lastKnownPath: state.activeDocument.lastKnownPath,
          ...WARNING_CLEARED,
          lastReloadedAt: null,
          lastObservedDiskMtime: null,
          hasEverBeenSaved: false,
          hasByteOrderMark: false,
          frontMatter: "",
          lossyContent: null,
          formattedFromText: "",
          lossyNoticeDismissed: false,
        },
      });
    },

    reconcileCurrentCanonicalMarkdown(markdown) {
      setState({
        currentCanonicalMarkdown: markdown,
        isDirty: markdown !== state.activeDocument.lastSavedCanonicalContent,
      });
    },

    setFilePath(path) {
      const previous = state.activeDocument;
      setState({
        currentFilePath: path,
        activeDocument: {
          ...previous,
          path,
          name: path === null ? null : baseName(path),
          lastKnownPath: path,
          kind: path === null ? previous.kind : "file",
          hasEverBeenSaved: previous.hasEverBeenSaved || path !== null,
        },
      });
    },

    markExternalChangeWarning({ detectedAt, detectedMtime }) {
      const previous = state.activeDocument;
      setState({
        activeDocument: {
          ...previous,
          hasExternalChangeWarning: true,
          externalChangeDetectedAt: previous.externalChangeDetectedAt ?? detectedAt,
          lastObservedDiskMtime: detectedMtime,
          isDiskVersionInSyncWithBaseline: false,
        },
      });
    },

    clearExternalChangeWarning() {
      setState({ activeDocument: { ...state.activeDocument, ...WARNING_CLEARED } });
    },

    markConvertedFromSource({ frontMatter, lossyContent, text }) {
      const previous = state.activeDocument;
      // The same counts keep the record, so the notice stays as it was (dismissed or not).
      const kept = sameLossyContent(previous.lossyContent, lossyContent) ? previous.lossyContent : lossyContent;
      setState({ activeDocument: { ...previous, frontMatter, lossyContent: kept, formattedFromText: text } });
    },

    forgetLossyContent() {
      if (state.activeDocument.lossyContent === null) return;
      setState({ activeDocument: { ...state.activeDocument, lossyContent: null } });
    },

    dismissLossyNotice() {
      if (state.activeDocument.lossyNoticeDismissed) return;
      setState({ activeDocument: { ...state.activeDocument, lossyNoticeDismissed: true } });
    },
  };

  let state: DocumentStoreState = { ...INITIAL_DOCUMENT_FIELDS, ...actions };

  return {
    getState: () => state,
    setState,
    subscribe: listeners.subscribe,
    reset() {
      setState(INITIAL_DOCUMENT_FIELDS);
    },
  };
}

/** The six document fields of the store's current state, as a tab snapshot keeps them. */
export function readDocumentFields(store: Pick<DocumentStore, "getState">): DocumentFields {
  const { activeDocument, currentCanonicalMarkdown, isDirty, currentFilePath, isUntitled, hasActiveDocument } =
    store.getState();
  return { activeDocument, currentCanonicalMarkdown, isDirty, currentFilePath, isUntitled, hasActiveDocument };
}

/**
 * React hook: re-renders only when the selected value changes (compared with Object.is), so a
 * component that shows `isDirty` is not re-rendered by each keystroke's canonical Markdown.
 */
export function useDocumentStore<T>(store: DocumentStore, selector: (state: DocumentStoreState) => T): T {
  return useSyncExternalStore(
    store.subscribe,
    () => selector(store.getState()),
    () => selector(store.getState()),
  );
}
