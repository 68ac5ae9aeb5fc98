import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { sharedBlockEnds } from "./sharedBlocks";

// What follows the editor's document beside it (the status bar's figures, the outline) keeps its work
// per block, so after an edit it reads only the changed blocks. A document just shown has none of them
// read: tens of thousands of blocks, a tenth of a second and more in one go. That reading is done
// ahead instead, a few milliseconds at a time with the page free between, and what follows the
// document shows it once it is done.

/** Documents with fewer new top-level blocks than this are read at once. */
export const READ_AT_ONCE_BELOW = 2000;

/** Work on the latest document in short slices, until it is done. */
export interface ReadingAhead {
  /** Starts the slices unless they run; they stop by themselves once the work is done. */
  request(): void;
  /** Stops the slices (the component that follows the document goes). */
  stop(): void;
}

/**
 * Reading ahead: `step(deadline)` works until `performance.now()` passes `deadline` and answers
 * whether all is done; then `done()` is called once.
 */
export function createReadingAhead(step: (deadline: number) => boolean, done: () => void, sliceMs = 8): ReadingAhead {
  let timer: ReturnType<typeof setTimeout> | null = null;
  const run = () => {
    timer = null;
    if (step(performance.now() + sliceMs)) done();
    else timer = setTimeout(run, 0);
  };
  return {
    request() {
      if (timer === null) timer = setTimeout(run, 0);
    },
    stop() {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    },
  };
}

/**
 * Whether many top-level blocks of `doc` that `previous` (the document last followed) does not share
 * at either end are not read yet: one in every 16 of them is looked at.
 */
export function manyUnread(
  previous: ProseMirrorNode | undefined,
  doc: ProseMirrorNode,
  isRead: (block: ProseMirrorNode) => boolean,
): boolean {
  const shared = previous ? sharedBlockEnds(previous.content.content, doc.content.content) : { start: 0, end: 0 };
  const to = doc.childCount - shared.end;
  if (to - shared.start < READ_AT_ONCE_BELOW) return false;
  let unread = 0;
  for (let index = shared.start; index < to; index += 16) if (!isRead(doc.child(index))) unread += 16;
  return unread >= READ_AT_ONCE_BELOW;
}

/**
 * Reads the top-level blocks of a document with `read`, one slice at a time: each call goes on from
 * where the last stopped for the same document, until `performance.now()` passes `deadline`, and
 * answers whether all are read.
 */
export function createBlockSlices(
  read: (block: ProseMirrorNode) => void,
): (doc: ProseMirrorNode, deadline: number) => boolean {
  let ahead: { doc: ProseMirrorNode; next: number } | null = null;
  return (doc, deadline) => {
    if (ahead?.doc !== doc) ahead = { doc, next: 0 };
    const count = doc.childCount;
    while (ahead.next < count) {
      read(doc.child(ahead.next));
      ahead.next += 1;
      if (ahead.next % 64 === 0 && performance.now() > deadline) break;
    }
    return ahead.next === count;
  };
}
