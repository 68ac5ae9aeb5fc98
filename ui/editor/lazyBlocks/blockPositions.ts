import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { Transaction } from "@tiptap/pm/state";

// Where each top-level block starts, worked out once per document (documents are immutable). Finding a
// block by position this way takes a binary search instead of ProseMirror's walk over every block.

/** Positions of top-level blocks, remembered per document by the editor that made this object. */
export interface BlockPositions {
  /** The start of every top-level block of `doc`, in order. */
  starts(doc: ProseMirrorNode): Int32Array;
  /**
   * Works out the positions of a transaction's document from those of the document before it, if those
   * are known: only the blocks in the part it changed are measured.
   */
  follow(tr: Transaction): void;
  /** Whether a top-level block starts at `pos`. */
  isBlockStart(doc: ProseMirrorNode, pos: number): boolean;
  /** The index of the top-level block that holds `pos`, or starts at it (the last block at the very end). */
  indexAt(doc: ProseMirrorNode, pos: number): number;
  /** The document range from the start of block `first` to the end of block `last`. */
  span(doc: ProseMirrorNode, first: number, last: number): { from: number; to: number };
}

/**
 * Block positions with their own memory of the documents they have seen. A document a transaction made
 * is worked out from the one before it (`follow`), so after a keystroke only the changed block is
 * measured; any other document is measured whole the first time it is asked about.
 */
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
    return Math.max(0, firstIndexWhere(all.length, (index) => all[index] > pos) - 1);
  };

  const follow = (tr: Transaction): void => {
    const before = startsOf.get(tr.before);
    if (!tr.docChanged || !before || startsOf.has(tr.doc)) return;
    const followed = startsAfterChange(tr, before);
    if (!followed) return;
    startsOf.set(tr.doc, followed);
  };

  // The view asks about every block of a document in order when it draws one anew: the block after
  // the one found last is tried first.
  let last = { doc: null as ProseMirrorNode | null, index: -1 };
  return {
    starts,
    follow,
    indexAt,
    isBlockStart(doc, pos) {
      const all = starts(doc);
      if (last.doc === doc && all[last.index + 1] === pos) {
        last.index += 1;
        return true;
      }
      const index = indexAt(doc, pos);
      last = { doc, index };
      return all[index] === pos;
    },
    span(doc, first, last) {
      const all = starts(doc);
      return { from: all[first], to: all[last] + doc.child(last).nodeSize };
    },
  };
}

/** The part of a transaction's document that it changed, in that document's positions. */
function changedSpan(tr: Transaction): { from: number; to: number } {
  let from = Number.POSITIVE_INFINITY;
  let to = Number.NEGATIVE_INFINITY;
  tr.steps.forEach((step, index) => {
    const rest = tr.mapping.slice(index + 1);
    step.getMap().forEach((_oldStart, _oldEnd, newStart, newEnd) => {
      from = Math.min(from, rest.map(newStart, -1));
      to = Math.max(to, rest.map(newEnd, 1));
    });
  });
  return { from, to };
}

/**
 * The block starts of `tr.doc` from those of `tr.before`: blocks that end before the changed part keep
 * their starts, blocks that start after it move by the change in size, and the blocks between are
 * measured. Null when the change does not fall on whole blocks as expected.
 */
function startsAfterChange(tr: Transaction, before: Int32Array): Int32Array | null {
  const { doc } = tr;
  const oldSize = tr.before.content.size;
  const shift = doc.content.size - oldSize;
  const span = changedSpan(tr);
  if (!Number.isFinite(span.from)) return null;
  const count = before.length;
  const endOf = (index: number) => (index + 1 < count ? before[index + 1] : oldSize);
  // Blocks [0, kept) end at or before the change; blocks [moved, count) start at or after its end.
  const kept = firstIndexWhere(count, (index) => endOf(index) > span.from);
  const oldTo = span.to - shift;
  const moved = Math.max(
    kept,
    firstIndexWhere(count, (index) => before[index] >= oldTo),
  );
  const target = moved < count ? before[moved] + shift : doc.content.size;
  let offset = kept > 0 ? endOf(kept - 1) : 0;
  const middle: number[] = [];
  for (let index = kept; offset < target; index += 1) {
    if (index >= doc.childCount) return null;
    middle.push(offset);
    offset += doc.child(index).nodeSize;
  }
  if (offset !== target || kept + middle.length + (count - moved) !== doc.childCount) return null;
  const filled = new Int32Array(doc.childCount);
  filled.set(before.subarray(0, kept));
  filled.set(middle, kept);
  for (let index = moved; index < count; index += 1)
    filled[kept + middle.length + index - moved] = before[index] + shift;
  return filled;
}

/** The first index below `count` passing `test` (indices pass from some index on), or `count`. */
function firstIndexWhere(count: number, test: (index: number) => boolean): number {
  let low = 0;
  let high = count;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (test(middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}
