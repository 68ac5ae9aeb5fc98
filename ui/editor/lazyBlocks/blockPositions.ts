import type { Node as ProseMirrorNode } from "@tiptap/pm/model";

// Where each top-level block starts, worked out once per document (documents are immutable). Finding a
// block by position this way takes a binary search instead of ProseMirror's walk over every block.

const startsOf = new WeakMap<ProseMirrorNode, Int32Array>();

export function blockStarts(doc: ProseMirrorNode): Int32Array {
  let starts = startsOf.get(doc);
  if (!starts) {
    const filled = new Int32Array(doc.childCount);
    doc.forEach((_block, offset, index) => {
      filled[index] = offset;
    });
    starts = filled;
    startsOf.set(doc, starts);
  }
  return starts;
}

/** Whether a top-level block starts at `pos`. */
export function isBlockStart(doc: ProseMirrorNode, pos: number): boolean {
  const starts = blockStarts(doc);
  const index = blockIndexAt(doc, pos);
  return starts[index] === pos;
}

/** The index of the top-level block that holds `pos`, or starts at it (the last block at the very end). */
export function blockIndexAt(doc: ProseMirrorNode, pos: number): number {
  const starts = blockStarts(doc);
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] <= pos) low = middle;
    else high = middle - 1;
  }
  return Math.max(0, low);
}

/** The document range from the start of block `first` to the end of block `last`. */
export function blockSpan(doc: ProseMirrorNode, first: number, last: number): { from: number; to: number } {
  const starts = blockStarts(doc);
  return { from: starts[first], to: starts[last] + doc.child(last).nodeSize };
}
