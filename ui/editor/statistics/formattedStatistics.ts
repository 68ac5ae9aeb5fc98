import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { cursorAfter, type DocumentStatistics } from "./documentStatistics";
import { createTextCounter, type TextCounter } from "./textCounts";

// Statistics of the formatted editor's text: its text blocks (paragraphs, headings, code blocks,
// also inside lists, quotes and table cells) in document order, each written with its hard breaks
// as line feeds, joined by one line feed. A word never crosses a line feed, so the words of the
// whole are the sum of the words of the blocks, and the characters the sum of theirs plus one per
// join.
//
// The figures are kept per top-level block, by the block's node, which the editor keeps as long as
// the block is unchanged: after a keystroke only the changed block is counted again. The sums over
// the blocks before each one are rebuilt once per document from the changed block on, so the cursor's
// line is a binary search and a walk inside one block.

/** What one top-level block holds. */
interface BlockFigures {
  readonly textBlocks: number;
  readonly lines: number;
  readonly words: number;
  readonly codePoints: number;
}

/** One document's blocks with the sums over the blocks before each (one entry more than blocks). */
interface DocumentIndex {
  readonly doc: ProseMirrorNode;
  readonly blocks: readonly BlockFigures[];
  /** Position of each top-level block; the last entry is the end of the content. */
  readonly starts: Float64Array;
  readonly linesBefore: Float64Array;
  readonly textBlocksBefore: Float64Array;
  readonly wordsBefore: Float64Array;
  readonly codePointsBefore: Float64Array;
}

/** Counts formatted documents, reusing what it counted for the document before. */
export interface FormattedStatistics {
  /** The figures of `doc` with the cursor at `head` (the selection's active end). */
  statistics(doc: ProseMirrorNode, head: number): DocumentStatistics;
}

/** The text of a text block up to `to` (its whole content by default): hard breaks as line feeds, images as nothing. */
export function textBlockText(block: ProseMirrorNode, to = block.content.size): string {
  return block.textBetween(0, to, "", (leaf) => (leaf.type.name === "hardBreak" ? "\n" : ""));
}

/** The text blocks inside a top-level block that starts at `start`, with their positions, in order. */
function textBlocksIn(block: ProseMirrorNode, start: number): { node: ProseMirrorNode; pos: number }[] {
  if (block.isTextblock) return [{ node: block, pos: start }];
  const found: { node: ProseMirrorNode; pos: number }[] = [];
  block.descendants((node, pos) => {
    if (!node.isTextblock) return true;
    found.push({ node, pos: start + 1 + pos });
    return false;
  });
  return found;
}

function lineFeedsIn(text: string): number {
  let n = 0;
  for (let at = text.indexOf("\n"); at !== -1; at = text.indexOf("\n", at + 1)) n += 1;
  return n;
}

/** The last index in `0 .. count - 1` whose value is below `limit`, or -1 (the values ascend). */
function lastBelow(values: Float64Array, count: number, limit: number): number {
  let low = 0;
  let high = count;
  while (low < high) {
    const mid = (low + high) >>> 1;
    if (values[mid] < limit) low = mid + 1;
    else high = mid;
  }
  return low - 1;
}

/** Makes the counter of formatted documents; its cache lives as long as it does. */
export function createFormattedStatistics(counter: TextCounter = createTextCounter()): FormattedStatistics {
  const figuresByBlock = new WeakMap<ProseMirrorNode, BlockFigures>();
  let index: DocumentIndex | null = null;
  let last: { doc: ProseMirrorNode; head: number; result: DocumentStatistics } | null = null;

  function figuresOf(block: ProseMirrorNode): BlockFigures {
    const known = figuresByBlock.get(block);
    if (known) return known;
    let textBlocks = 0;
    let lines = 0;
    let words = 0;
    let codePoints = 0;
    for (const { node } of textBlocksIn(block, 0)) {
      const counts = counter.count(textBlockText(node));
      textBlocks += 1;
      lines += 1 + counts.lineFeeds;
      words += counts.words;
      codePoints += counts.codePoints;
    }
    const figures = { textBlocks, lines, words, codePoints };
    figuresByBlock.set(block, figures);
    return figures;
  }

  function indexFor(doc: ProseMirrorNode): DocumentIndex {
    if (index !== null && index.doc === doc) return index;
    const count = doc.childCount;
    // The blocks both documents share at their ends are the same nodes, with the same figures.
    let same = 0;
    let sameEnd = 0;
    if (index !== null) {
      const before = index.doc;
      const shorter = Math.min(count, before.childCount);
      while (same < shorter && doc.child(same) === before.child(same)) same += 1;
      while (
        sameEnd < shorter - same &&
        doc.child(count - 1 - sameEnd) === before.child(before.childCount - 1 - sameEnd)
      ) {
        sameEnd += 1;
      }
    }
    const blocks: BlockFigures[] = new Array<BlockFigures>(count);
    const starts = new Float64Array(count + 1);
    const linesBefore = new Float64Array(count + 1);
    const textBlocksBefore = new Float64Array(count + 1);
    const wordsBefore = new Float64Array(count + 1);
    const codePointsBefore = new Float64Array(count + 1);
    if (index !== null && same > 0) {
      for (let i = 0; i < same; i += 1) blocks[i] = index.blocks[i];
      starts.set(index.starts.subarray(0, same + 1));
      linesBefore.set(index.linesBefore.subarray(0, same + 1));
      textBlocksBefore.set(index.textBlocksBefore.subarray(0, same + 1));
      wordsBefore.set(index.wordsBefore.subarray(0, same + 1));
      codePointsBefore.set(index.codePointsBefore.subarray(0, same + 1));
    }
    const shift = index === null ? 0 : index.blocks.length - count;
    for (let i = same; i < count; i += 1) {
      const reused = index !== null && i >= count - sameEnd;
      const block = doc.child(i);
      const figures = reused ? index!.blocks[i + shift] : figuresOf(block);
      blocks[i] = figures;
      starts[i + 1] = starts[i] + block.nodeSize;
      linesBefore[i + 1] = linesBefore[i] + figures.lines;
      textBlocksBefore[i + 1] = textBlocksBefore[i] + figures.textBlocks;
      wordsBefore[i + 1] = wordsBefore[i] + figures.words;
      codePointsBefore[i + 1] = codePointsBefore[i] + figures.codePoints;
    }
    index = { doc, blocks, starts, linesBefore, textBlocksBefore, wordsBefore, codePointsBefore };
    return index;
  }

  /** The text block the cursor is counted in, with the line it starts on. */
  function referenceBlock(current: DocumentIndex, head: number): { node: ProseMirrorNode; pos: number; line: number } {
    const { doc, starts, linesBefore, textBlocksBefore } = current;
    const count = doc.childCount;
    // The last top-level block that starts before the head, then the last text block in it that does.
    const holder = lastBelow(starts, count, head);
    if (holder >= 0) {
      const inside = textBlocksIn(doc.child(holder), starts[holder]);
      let line = linesBefore[holder] + 1;
      let found: { node: ProseMirrorNode; pos: number; line: number } | null = null;
      for (const entry of inside) {
        if (entry.pos >= head) break;
        if (found !== null) line += 1 + lineFeedsIn(textBlockText(found.node));
        found = { ...entry, line };
      }
      if (found !== null) return found;
    }
    // None does in that block: the last text block of the blocks before it, or else the first text block.
    const textBlocksBeforeHolder = holder >= 0 ? textBlocksBefore[holder] : 0;
    const wanted = textBlocksBeforeHolder > 0 ? textBlocksBeforeHolder - 1 : 0;
    const owner = lastBelow(textBlocksBefore, count + 1, wanted + 1);
    const inside = textBlocksIn(doc.child(owner), starts[owner]);
    const entry = inside[wanted - textBlocksBefore[owner]];
    let line = linesBefore[owner] + 1;
    for (const earlier of inside) {
      if (earlier === entry) break;
      line += 1 + lineFeedsIn(textBlockText(earlier.node));
    }
    return { ...entry, line };
  }

  return {
    statistics(doc, head) {
      if (last !== null && last.doc === doc && last.head === head) return last.result;
      const current = indexFor(doc);
      const count = doc.childCount;
      const textBlocks = current.textBlocksBefore[count];
      let result: DocumentStatistics;
      if (textBlocks === 0) {
        result = { lines: 1, words: 0, characters: 0, line: 1, column: 1 };
      } else {
        const reference = referenceBlock(current, head);
        const offset = Math.min(Math.max(head - (reference.pos + 1), 0), reference.node.content.size);
        const prefix = textBlockText(reference.node, offset);
        const cursor = cursorAfter(prefix, reference.line, (from, to) => counter.codePoints(prefix, from, to));
        result = {
          lines: current.linesBefore[count],
          words: current.wordsBefore[count],
          characters: current.codePointsBefore[count] + textBlocks - 1,
          ...cursor,
        };
      }
      last = { doc, head, result };
      return result;
    },
  };
}
