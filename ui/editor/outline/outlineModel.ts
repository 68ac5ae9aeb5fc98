import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { createBlockSlices, manyUnread } from "../readingAhead";
import { activeEntryIndex } from "./activeEntry";
import { createOutlineCollector, sameEntries, type OutlineEntry } from "./outlineEntries";
import { outlineAfterChange, outlineOfDocument, type OutlineOfDocument } from "./outlineUpdate";

/** The outline of one editor state: its entries and the entry the caret is under. */
export interface OutlineSnapshot {
  readonly entries: readonly OutlineEntry[];
  /** The index of the active entry, or -1 when there is none. */
  readonly activeIndex: number;
}

/** What the outline reads of an editor state. */
export interface OutlineSource {
  readonly doc: ProseMirrorNode;
  readonly selection: { readonly from: number };
}

/** Follows editor states: entries when the document changed, the active entry when the selection did. */
export interface OutlineModel {
  /**
   * The outline of `state`. The same snapshot comes back while nothing it shows changed, and the
   * same entry list while the headings, their texts, levels and positions are the same.
   */
  read(state: OutlineSource): OutlineSnapshot;
  /** Whether reading `doc` would walk many blocks never read (a document just opened). */
  readsMany(doc: ProseMirrorNode): boolean;
  /** Reads the blocks of `doc` ahead until `performance.now()` passes `deadline`; true once all are. */
  readAhead(doc: ProseMirrorNode, deadline: number): boolean;
}

/** A model with no state read yet. */
export function createOutlineModel(): OutlineModel {
  const collector = createOutlineCollector();
  let outline: OutlineOfDocument | null = null;
  // The block starts of the document before the last one, no longer read: the next one is written there.
  let spare: Int32Array | null = null;
  let snapshot: OutlineSnapshot = { entries: [], activeIndex: -1 };
  return {
    readsMany: (doc) => doc !== outline?.doc && manyUnread(outline?.doc, doc, (block) => collector.isRead(block)),
    readAhead: createBlockSlices((block) => collector.read(block)),
    read(state) {
      let { entries } = snapshot;
      if (state.doc !== outline?.doc) {
        const next = outline
          ? outlineAfterChange(collector, outline, state.doc, spare)
          : outlineOfDocument(collector, state.doc);
        spare = outline?.starts ?? null;
        // An unchanged list stays the same object, so nothing that shows it draws again.
        if (!sameEntries(next.entries, entries)) entries = next.entries;
        outline = { ...next, entries };
      }
      const activeIndex = activeEntryIndex(entries, state.selection.from);
      if (entries !== snapshot.entries || activeIndex !== snapshot.activeIndex) snapshot = { entries, activeIndex };
      return snapshot;
    },
  };
}
