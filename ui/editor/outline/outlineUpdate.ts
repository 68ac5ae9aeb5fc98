import { sharedBlockEnds } from "../sharedBlocks";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { entryAt, type OutlineCollector, type OutlineEntry } from "./outlineEntries";

// A keystroke replaces one top-level block (a paste or a deletion a few); every other block of the new
// document is the very node it was before. The entries of the blocks in front of the change stay as
// they are, those of the blocks behind it move by the change in size, and only the changed blocks are
// walked. The blocks' start positions are kept beside the entries, so finding the changed blocks
// compares node identities and reads no node.

/** A document's outline entries and where each of its top-level blocks starts. */
export interface OutlineOfDocument {
  readonly doc: ProseMirrorNode;
  /** The start of top-level block i at index i (the array may be longer than the document). */
  readonly starts: Int32Array;
  readonly entries: readonly OutlineEntry[];
}

/** The outline of a document read whole. */
export function outlineOfDocument(collector: OutlineCollector, doc: ProseMirrorNode): OutlineOfDocument {
  const starts = new Int32Array(doc.childCount);
  doc.forEach((_block, offset, index) => {
    starts[index] = offset;
  });
  return { doc, starts, entries: collector.entries(doc) };
}

/**
 * The outline of `doc` from that of a document before it. The block starts are written into `spare`
 * when it is long enough: a fresh typed array of a long document's size costs more than all the rest.
 */
export function outlineAfterChange(
  collector: OutlineCollector,
  previous: OutlineOfDocument,
  doc: ProseMirrorNode,
  spare: Int32Array | null,
): OutlineOfDocument {
  const { entries } = previous;
  const oldBlocks = previous.doc.content.content;
  const newBlocks = doc.content.content;
  // Blocks [0, first) are the same nodes in both documents, at the same positions; so are the last
  // `kept` blocks, moved by `shift`.
  const { start: first, end: kept } = sharedBlockEnds(oldBlocks, newBlocks);
  const oldSize = previous.doc.content.size;
  const shift = doc.content.size - oldSize;
  const start = first < oldBlocks.length ? previous.starts[first] : oldSize;
  const oldEnd = kept > 0 ? previous.starts[oldBlocks.length - kept] : oldSize;

  const starts = spare && spare.length >= newBlocks.length ? spare : new Int32Array(newBlocks.length);
  starts.set(previous.starts.subarray(0, first));
  let offset = start;
  for (let index = first; index < newBlocks.length - kept; index += 1) {
    starts[index] = offset;
    offset += newBlocks[index].nodeSize;
  }
  for (let index = oldBlocks.length - kept; index < oldBlocks.length; index += 1) {
    starts[index + newBlocks.length - oldBlocks.length] = previous.starts[index] + shift;
  }

  const result = entries.slice(0, firstAtOrAfter(entries, start));
  collector.appendBlocks(doc, first, newBlocks.length - kept, start, result);
  for (let index = firstAtOrAfter(entries, oldEnd); index < entries.length; index += 1) {
    const entry = entries[index];
    result.push(shift === 0 ? entry : entryAt(entry, entry.pos + shift));
  }
  return { doc, starts, entries: result };
}

/** The index of the first entry at or after `pos` (entries are in document order). */
function firstAtOrAfter(entries: readonly OutlineEntry[], pos: number): number {
  let low = 0;
  let high = entries.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (entries[middle].pos < pos) low = middle + 1;
    else high = middle;
  }
  return low;
}
