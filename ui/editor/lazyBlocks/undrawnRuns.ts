import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { BlockMeasurements } from "./blockHeights";
import { UNDRAWN_BLOCK_CLASS } from "./blockViews";
import type { BlockRange } from "./blockWindow";

// Undrawn blocks next to each other show as one box: the first of a run (its head) takes the height of
// the whole run, and the content style hides the others (an undrawn block right after another). The
// page then lays out a box per run instead of one per block: in a document of 36,000 blocks that is
// most of what a keystroke costs in layout.

/** The runs of undrawn blocks around the drawn ones (`drawn`: sorted, distinct block indices). */
export function undrawnRuns(drawn: readonly number[], blockCount: number): BlockRange[] {
  const runs: BlockRange[] = [];
  let next = 0;
  for (const index of drawn) {
    if (index > next) runs.push({ first: next, last: index - 1 });
    next = Math.max(next, index + 1);
  }
  if (next < blockCount) runs.push({ first: next, last: blockCount - 1 });
  return runs;
}

/** A run of undrawn blocks as laid out: its head element carries the run's height. */
export interface RunBox extends BlockRange {
  readonly head: HTMLElement;
}

interface RunHeight {
  readonly first: ProseMirrorNode;
  readonly last: ProseMirrorNode;
  readonly length: number;
  readonly height: number;
}

/**
 * Gives each run's head the run's height. A run with the same first and last block and length as
 * before keeps its height without summing again, so typing inside the drawn blocks costs nothing here.
 */
export class UndrawnRunBoxes {
  private heights: RunHeight[] = [];
  private boxes: RunBox[] = [];

  constructor(private readonly measurements: BlockMeasurements) {}

  /** The runs as last laid out, in order. */
  runs(): readonly RunBox[] {
    return this.boxes;
  }

  layOut(doc: ProseMirrorNode, blocks: HTMLCollection, drawn: readonly number[]): void {
    const heights: RunHeight[] = [];
    const boxes: RunBox[] = [];
    for (const run of undrawnRuns(drawn, doc.childCount)) {
      const first = doc.child(run.first);
      const last = doc.child(run.last);
      const length = run.last - run.first + 1;
      const known = this.heights.find((h) => h.first === first && h.last === last && h.length === length);
      const height = known?.height ?? this.sum(doc, run);
      heights.push({ first, last, length, height });
      const head = blocks[run.first] as HTMLElement | undefined;
      if (!head?.classList.contains(UNDRAWN_BLOCK_CLASS)) continue;
      const pixels = `${Math.round(height)}px`;
      if (head.style.height !== pixels) head.style.height = pixels;
      boxes.push({ ...run, head });
    }
    this.heights = heights;
    this.boxes = boxes;
  }

  /** The height block `index` of a run takes inside the run's box. */
  heightOf(doc: ProseMirrorNode, index: number): number {
    return this.measurements.heightOf(doc.child(index));
  }

  private sum(doc: ProseMirrorNode, run: BlockRange): number {
    let height = 0;
    for (let index = run.first; index <= run.last; index += 1) height += this.heightOf(doc, index);
    return height;
  }
}
