import type { Node as ProseMirrorNode } from "@tiptap/pm/model";

// Where each top-level block starts, worked out once per document (documents are immutable). Finding a
// block by position this way takes a binary search instead of ProseMirror's walk over every block.

/** Positions of top-level blocks, remembered per document by the editor that made this object. */
export interface BlockPositions {
  /** The start of every top-level block of `doc`, in order. */
  starts(doc: ProseMirrorNode): Int32Array;
  /** Whether a top-level block starts at `pos`. */
  isBlockStart(doc: ProseMirrorNode, pos: number): boolean;
  /** The index of the top-level block that holds `pos`, or starts at it (the last block at the very end). */
  indexAt(doc: ProseMirrorNode, pos: number): number;
  /** The document range from the start of block `first` to the end of block `last`. */
  span(doc: ProseMirrorNode, first: number, last: number): { from: number; to: number };
}

/** Block positions with their own memory of the documents they have seen. */
export function createBlockPositions(): BlockPositions {
  const startsOf = new WeakMap<ProseMirrorNode, Int32Array>();

  const starts = (doc: ProseMirrorNode): Int32Array => {
    let found = startsOf.get(doc);
    if (!found) {
      const filled = new Int32Array(doc.childCount);
      doc.forEach((_block, offset, index) => {
        filled[index] = offset;
      });
      found = filled;
      startsOf.set(doc, found);
    }
    return found;
  };

  const indexAt = (doc: ProseMirrorNode, pos: number): number => {
    const all = starts(doc);
    let low = 0;
    let high = all.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (all[middle] <= pos) low = middle;
      else high = middle - 1;
    }
    return Math.max(0, low);
  };

  return {
    starts,
    indexAt,
    isBlockStart: (doc, pos) => starts(doc)[indexAt(doc, pos)] === pos,
    span(doc, first, last) {
      const all = starts(doc);
      return { from: all[first], to: all[last] + doc.child(last).nodeSize };
    },
  };
}
