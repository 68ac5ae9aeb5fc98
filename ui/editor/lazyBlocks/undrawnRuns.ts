import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { BlockMeasurements } from "./blockHeights";
import { UNDRAWN_BLOCK_CLASS } from "./blockViews";
import type { BlockRange } from "./blockWindow";

// Undrawn blocks next to each other show as one box: the first of a run (its head) is shown with the
// height of the whole run, the last keeps a box of no height, and the blocks between have no box in
// the page at all (see blockViews.ts). The page then lays out a box per run instead of one per block:
// in a document of 36,000 blocks that is most of what a keystroke costs in layout.

/**
 * The runs of undrawn blocks around the drawn ones (`drawn`: sorted, distinct block indices). The last
 * block is a run of its own: WebKit looks for the end of the editable content from its last element
 * backwards on every keystroke, and over thousands of hidden elements that takes seconds.
 */
export function undrawnRuns(drawn: readonly number[], blockCount: number): BlockRange[] {
  const runs: BlockRange[] = [];
  let next = 0;
  for (const index of drawn) {
    if (index > next) runs.push({ first: next, last: index - 1 });
    next = Math.max(next, index + 1);
  }
  if (next < blockCount - 1) runs.push({ first: next, last: blockCount - 2 });
  if (next < blockCount) runs.push({ first: blockCount - 1, last: blockCount - 1 });
  return runs;
}

/** A run of undrawn blocks as laid out: its head element carries the run's height. */
export interface RunBox extends BlockRange {
  readonly head: HTMLElement;
  /** Where each block of the run starts below the head's top; the last entry is the run's height. */
  readonly tops: Float64Array;
}

/** The heights a run was laid out with, one per block, where each starts, and their sum. */
interface RunHeights {
  /** The index its first block had when it was laid out. */
  readonly at: number;
  readonly first: ProseMirrorNode;
  readonly last: ProseMirrorNode;
  readonly heights: Float64Array;
  readonly tops: Float64Array;
  readonly total: number;
}

/** Runs laid out before that are kept beside the current ones: another tab's, shown again. */
const KEPT_RUNS = 12;

/**
 * Gives each run's head the run's height. A run that starts or ends with the same block as one laid out
 * before reuses that run's heights and measures only the blocks it gained (a window moving, blocks
 * added at the end while a document loads); one with the same first and last block costs nothing.
 */
export class UndrawnRunBoxes {
  private heights: RunHeights[] = [];
  private earlier: RunHeights[] = [];
  private boxes: RunBox[] = [];

  constructor(private readonly measurements: BlockMeasurements) {}

  /** The runs as last laid out, in order. */
  runs(): readonly RunBox[] {
    return this.boxes;
  }

  /** Lays the runs around the `drawn` blocks out; `boxOf` finds the box a block has in the page. */
  layOut(doc: ProseMirrorNode, boxOf: (index: number) => Element | undefined, drawn: readonly number[]): void {
    const heights: RunHeights[] = [];
    const boxes: RunBox[] = [];
    for (const run of undrawnRuns(drawn, doc.childCount)) {
      const laidOut = this.heightsOf(doc, run);
      heights.push(laidOut);
      const head = boxOf(run.first) as HTMLElement | undefined;
      if (!head?.classList.contains(UNDRAWN_BLOCK_CLASS)) continue;
      setHeight(head, laidOut.total);
      if (run.last > run.first) {
        const tail = boxOf(run.last) as HTMLElement | undefined;
        if (tail?.classList.contains(UNDRAWN_BLOCK_CLASS)) setHeight(tail, 0);
      }
      boxes.push({ ...run, head, tops: laidOut.tops });
    }
    const dropped = this.heights.filter((known) => !heights.includes(known));
    this.earlier = [...dropped, ...this.earlier.filter((known) => !heights.includes(known))].slice(0, KEPT_RUNS);
    this.heights = heights;
    this.boxes = boxes;
  }

  private heightsOf(doc: ProseMirrorNode, run: BlockRange): RunHeights {
    const first = doc.child(run.first);
    const last = doc.child(run.last);
    const length = run.last - run.first + 1;
    for (const known of [...this.heights, ...this.earlier]) {
      const knownLength = known.heights.length;
      if (known.first === first && known.last === last && knownLength === length) return known;
      // The same start, and the known run's blocks still there: keep its heights, measure what it gained.
      if (known.first === first && run.first + knownLength - 1 < doc.childCount) {
        if (doc.child(run.first + knownLength - 1) === known.last) {
          return this.resized(doc, known, 0, length, run.first);
        }
      }
      // The same end, the same way round.
      if (known.last === last && run.last - knownLength + 1 >= 0) {
        if (doc.child(run.last - knownLength + 1) === known.first) {
          return this.resized(doc, known, length - knownLength, length, run.first);
        }
      }
    }
    // A run laid out before that is still where it was and overlaps this one (the window jumped far:
    // the run before it now ends where it began): keep the heights of the blocks both hold.
    let overlapping: RunHeights | null = null;
    let overlap = 0;
    for (const known of [...this.heights, ...this.earlier]) {
      const knownLast = known.at + known.heights.length - 1;
      const shared = Math.min(run.last, knownLast) - Math.max(run.first, known.at) + 1;
      if (shared <= overlap || knownLast >= doc.childCount) continue;
      if (doc.child(known.at) === known.first && doc.child(knownLast) === known.last) {
        overlapping = known;
        overlap = shared;
      }
    }
    if (overlapping) return this.resized(doc, overlapping, overlapping.at - run.first, length, run.first);
    const fresh = new Float64Array(length);
    for (let i = 0; i < length; i += 1) fresh[i] = this.heightOf(doc, run.first + i);
    return withTops(run.first, first, last, fresh);
  }

  /**
   * The heights of a run of `length` blocks from block `start`, where `known`'s blocks sit at offset
   * `at` (negative: the run begins inside them, past its first `-at` blocks).
   */
  private resized(doc: ProseMirrorNode, known: RunHeights, at: number, length: number, start: number): RunHeights {
    const knownLength = known.heights.length;
    const keepFrom = Math.max(0, -at);
    const keepTo = Math.min(knownLength, length - at);
    const heights = new Float64Array(length);
    heights.set(known.heights.subarray(keepFrom, keepTo), at + keepFrom);
    const measure = (from: number, to: number) => {
      for (let i = from; i < to; i += 1) heights[i] = this.heightOf(doc, start + i);
    };
    measure(0, at + keepFrom);
    measure(at + keepTo, length);
    return withTops(start, doc.child(start), doc.child(start + length - 1), heights);
  }

  /** The height block `index` of a run takes inside the run's box. */
  heightOf(doc: ProseMirrorNode, index: number): number {
    return this.measurements.heightOf(doc.child(index));
  }
}

function setHeight(box: HTMLElement, height: number): void {
  const pixels = `${Math.round(height)}px`;
  if (box.style.height !== pixels) box.style.height = pixels;
}

function withTops(at: number, first: ProseMirrorNode, last: ProseMirrorNode, heights: Float64Array): RunHeights {
  const tops = new Float64Array(heights.length + 1);
  for (let i = 0; i < heights.length; i += 1) tops[i + 1] = tops[i] + heights[i];
  return { at, first, last, heights, tops, total: tops[heights.length] };
}
