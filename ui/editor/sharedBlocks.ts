import type { Node as ProseMirrorNode } from "@tiptap/pm/model";

// What two versions of a document share: an edit replaces a run of top-level blocks and keeps the same
// block objects before and after it, so work kept per block follows the edit by finding that run.

/** How many top-level blocks two documents share, as the same node objects, at their start and at their end. */
export function sharedBlockEnds(
  before: readonly ProseMirrorNode[],
  after: readonly ProseMirrorNode[],
): { start: number; end: number } {
  const shorter = Math.min(before.length, after.length);
  let start = 0;
  while (start < shorter && before[start] === after[start]) start += 1;
  let end = 0;
  while (end < shorter - start && before[before.length - 1 - end] === after[after.length - 1 - end]) end += 1;
  return { start, end };
}
