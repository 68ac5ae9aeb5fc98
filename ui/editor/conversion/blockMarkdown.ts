import { conversionUnits, createUnitWriter, unitEntry, type UnitMarkdown } from "./conversionUnits";
import { createDocumentCopy, OUT_OF_STEP, type CopyMarkdown, type CopyState } from "./documentCopy";
import { applyChange } from "./textChange";

// The canonical Markdown of a document kept as the list of its top-level blocks' HTML. Each edit
// sends only the blocks that changed; the Markdown of unchanged blocks is reused, so a keystroke in
// a large document converts one block instead of the whole text (`documentCopy.ts`). The result
// equals converting the whole document at once.

export { conversionUnits } from "./conversionUnits";
export { OUT_OF_STEP } from "./documentCopy";
export type { CopyMarkdown } from "./documentCopy";

/**
 * Replace `deleteCount` blocks from `start` by `insert`; `reset` replaces the whole list.
 * `baseCount` is the number of blocks the sender believes the copy has before the change.
 */
export interface BlockPatch {
  reset: boolean;
  baseCount: number;
  start: number;
  deleteCount: number;
  insert: string[];
  /**
   * Which of the runner's copies the patch is for (0 when not given): the runner keeps a copy per
   * recently edited document, so going back to one (another tab) sends only what changed.
   */
  copy?: number;
  /**
   * With `reset`: the list starts with the `count` blocks primed for this session (`prime`), and
   * `insert` holds only the blocks after them. A runner that does not hold exactly those refuses the
   * patch as out of step.
   */
  primed?: { session: number; count: number };
}

/** The text a copy's answer makes of the text it answered before. */
export function markdownAfter(before: string, answer: CopyMarkdown): string {
  return "whole" in answer ? answer.whole : applyChange(before, answer.change);
}

/** All a mirror holds, as plain data that a message can carry (`state`, `restore`). */
export interface MirrorState {
  readonly copies: [number, CopyState][];
  readonly primed: { session: number | null; blocks: string[]; units: Map<string, UnitMarkdown> };
}

/**
 * The runner's copies of the edited documents, one per `BlockPatch.copy`; `convert` writes one unit
 * (tests count the calls).
 */
export function createBlockMirror(convert: (unit: string) => string = createUnitWriter()) {
  const copies = new Map<number, ReturnType<typeof createDocumentCopy>>();
  // Unit Markdown written ahead for a document being opened: the page reads the document's blocks in
  // parts and sends each part's HTML as it goes, so the runner converts them while the page reads on.
  // The blocks are kept in order too, so that the document's first whole patch need not send them
  // again. That patch takes what it can from here; then it is all dropped.
  let primed = new Map<string, UnitMarkdown>();
  let primedSession: number | null = null;
  let primedBlocks: string[] = [];
  const dropPrimed = () => {
    primed = new Map();
    primedSession = null;
    primedBlocks = [];
  };
  return {
    /** Applies a patch to its copy: the document's Markdown, whole after a reset, else as a change. */
    apply(patch: BlockPatch): CopyMarkdown {
      const key = patch.copy ?? 0;
      let copy = copies.get(key);
      if (!copy) {
        copy = createDocumentCopy(convert);
        copies.set(key, copy);
      }
      let edit = patch;
      if (patch.reset && patch.primed) {
        const { session, count } = patch.primed;
        if (session !== primedSession || count !== primedBlocks.length) throw new Error(OUT_OF_STEP);
        edit = { ...patch, insert: primedBlocks.concat(patch.insert) };
      }
      const markdown = copy.apply(edit, primed);
      if (patch.reset) dropPrimed();
      return markdown;
    },
    /**
     * Converts the blocks of the next part of a document about to be sent whole; a session other than
     * the last one's starts another document. Units that a later part continues (a run of lists) are
     * converted again then.
     */
    prime(blocks: readonly string[], session: number): void {
      if (session !== primedSession) {
        dropPrimed();
        primedSession = session;
      }
      // Kept before converting: a block that fails to convert is converted again when sent whole.
      primedBlocks.push(...blocks);
      for (const unit of conversionUnits(blocks)) {
        if (!primed.has(unit)) primed.set(unit, unitEntry(convert(unit)));
      }
    },
    /** Forgets everything, after a failure left a list in doubt. */
    clear(): void {
      copies.clear();
      dropPrimed();
    },
    /** Everything the mirror holds, for another runner to carry on from (`restore`). */
    state(): MirrorState {
      return {
        copies: [...copies].map(([key, copy]) => [key, copy.state()]),
        primed: { session: primedSession, blocks: primedBlocks, units: primed },
      };
    },
    /** Takes the place of the mirror whose `state` this is; what this one held is dropped. */
    restore(state: MirrorState): void {
      copies.clear();
      for (const [key, copyState] of state.copies) copies.set(key, createDocumentCopy(convert, copyState));
      primedSession = state.primed.session;
      primedBlocks = state.primed.blocks;
      primed = state.primed.units;
    },
  };
}
