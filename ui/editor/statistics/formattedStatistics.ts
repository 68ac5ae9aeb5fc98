import { createBlockSlices, manyUnread } from "../readingAhead";
import { sharedBlockEnds } from "../sharedBlocks";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { cursorAfter, type DocumentStatistics } from "./documentStatistics";
import { createTextCounter, type TextCounter } from "./textCounts";

// Statistics of the formatted editor's text: its text blocks (paragraphs, headings, code blocks,
// also inside lists, quotes and table cells) in document order, each written with its hard breaks
// as line feeds, joined by one line feed. A word never crosses a line feed, so the words of the
// whole are the sum of the words of the blocks, and the characters the sum of theirs plus one per
// join.
//
// The figures are kept per block, by the block's node, which the editor keeps as long as the block
// is unchanged: after a keystroke only the changed text block is counted again. The sums over the
// top-level blocks before each one move by what changed, from the changed block on (only the
// positions, as a rule), so the cursor's line is a binary search over the top-level blocks and a
// descent through the children of one.

/** What one block holds. */
interface BlockFigures {
  readonly textBlocks: number;
  readonly lines: number;
  readonly words: number;
  readonly codePoints: number;
}

/**
 * The blocks of the document counted last, with the sums over the blocks before each (one entry more
 * than blocks). It is brought up to each new document in place: the blocks both documents share at
 * the ends are found by identity, the ones between are counted, and the sums after them move by what
 * changed.
 */
interface DocumentIndex {
  doc: ProseMirrorNode;
  blocks: BlockFigures[];
  /** Position of each top-level block; entry `count` is the end of the content. Room for more at the end. */
  starts: Float64Array;
  linesBefore: Float64Array;
  textBlocksBefore: Float64Array;
  words: number;
  codePoints: number;
}

/** Counts formatted documents, reusing what it counted for the document before. */
export interface FormattedStatistics {
  /** The figures of `doc` with the cursor at `head` (the selection's active end). */
  statistics(doc: ProseMirrorNode, head: number): DocumentStatistics;
  /** Whether the figures of `doc` would count many blocks never counted (a document just opened). */
  countsMany(doc: ProseMirrorNode): boolean;
  /** Counts the blocks of `doc` ahead until `performance.now()` passes `deadline`; true once all are. */
  countAhead(doc: ProseMirrorNode, deadline: number): boolean;
}

/** The text of a text block up to `to` (its whole content by default): hard breaks as line feeds, images as nothing. */
export function textBlockText(block: ProseMirrorNode, to = block.content.size): string {
  return block.textBetween(0, to, "", (leaf) => (leaf.type.name === "hardBreak" ? "\n" : ""));
}

/** A text block with its position and the line it starts on. */
interface PlacedTextBlock {
  node: ProseMirrorNode;
  pos: number;
  line: number;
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

// Figures are kept for the top-level blocks and for the children of long containers (a list or table
// of many items), not for every node: a document of 36,000 blocks holds ~200,000 nodes, and a figures
// record for each of them cost more memory than the text. A short container is summed again from its
// children when asked, which costs the size of one block.
const LONG_CONTAINER = 64;

/** Makes the counter of formatted documents; its cache lives as long as it does. */
export function createFormattedStatistics(counter: TextCounter = createTextCounter()): FormattedStatistics {
  const figuresByBlock = new WeakMap<ProseMirrorNode, BlockFigures>();
  let index: DocumentIndex | null = null;
  let last: { doc: ProseMirrorNode; head: number; result: DocumentStatistics } | null = null;

  /**
   * The figures of a block: counted for a text block, summed over the children for any other. They are
   * kept by the block's node when `keep` says so, so an edit in a long list or table counts the changed
   * text block and sums the kept children of the blocks around it.
   */
  function figuresOf(block: ProseMirrorNode, keep = true): BlockFigures {
    const known = figuresByBlock.get(block);
    if (known) return known;
    let figures: BlockFigures;
    if (block.isTextblock) {
      const counts = counter.count(textBlockText(block));
      figures = { textBlocks: 1, lines: 1 + counts.lineFeeds, words: counts.words, codePoints: counts.codePoints };
    } else {
      let textBlocks = 0;
      let lines = 0;
      let words = 0;
      let codePoints = 0;
      const keepChildren = block.childCount >= LONG_CONTAINER;
      block.forEach((child) => {
        const inner = figuresOf(child, keepChildren);
        textBlocks += inner.textBlocks;
        lines += inner.lines;
        words += inner.words;
        codePoints += inner.codePoints;
      });
      figures = { textBlocks, lines, words, codePoints };
    }
    if (keep) figuresByBlock.set(block, figures);
    return figures;
  }

  /** The first (or last) text block inside a block at `pos` whose first text block starts on `line`. */
  function edgeTextBlock(block: ProseMirrorNode, pos: number, line: number, last: boolean): PlacedTextBlock | null {
    if (block.isTextblock) return { node: block, pos, line };
    let childPos = pos + 1;
    let childLine = line;
    let found: PlacedTextBlock | null = null;
    for (let i = 0; i < block.childCount; i += 1) {
      const child = block.child(i);
      const figures = figuresOf(child, block.childCount >= LONG_CONTAINER);
      if (figures.textBlocks > 0) {
        found = edgeTextBlock(child, childPos, childLine, last);
        if (!last) return found;
      }
      childPos += child.nodeSize;
      childLine += figures.lines;
    }
    return found;
  }

  /**
   * The last text block inside a block at `pos` (first text block on `line`) that starts before
   * `head`; null when none does. Only the children that start before the head are looked into, and
   * of those only the last two holding text.
   */
  function lastTextBlockBefore(
    block: ProseMirrorNode,
    pos: number,
    line: number,
    head: number,
  ): PlacedTextBlock | null {
    if (block.isTextblock) return pos < head ? { node: block, pos, line } : null;
    let childPos = pos + 1;
    let childLine = line;
    let latest: PlacedTextBlock | null = null;
    let before: PlacedTextBlock | null = null;
    for (let i = 0; i < block.childCount && childPos < head; i += 1) {
      const child = block.child(i);
      const figures = figuresOf(child, block.childCount >= LONG_CONTAINER);
      if (figures.textBlocks > 0) {
        before = latest;
        latest = { node: child, pos: childPos, line: childLine };
      }
      childPos += child.nodeSize;
      childLine += figures.lines;
    }
    if (latest === null) return null;
    const inside = lastTextBlockBefore(latest.node, latest.pos, latest.line, head);
    if (inside !== null || before === null) return inside;
    return edgeTextBlock(before.node, before.pos, before.line, true);
  }

  /** Counts blocks `from` to `to` of the document into the index, the sums before `from` being right. */
  function countBlocks(current: DocumentIndex, from: number, to: number): void {
    const { doc, blocks, starts, linesBefore, textBlocksBefore } = current;
    for (let i = from; i < to; i += 1) {
      const block = doc.child(i);
      const figures = figuresOf(block);
      blocks[i] = figures;
      starts[i + 1] = starts[i] + block.nodeSize;
      linesBefore[i + 1] = linesBefore[i] + figures.lines;
      textBlocksBefore[i + 1] = textBlocksBefore[i] + figures.textBlocks;
      current.words += figures.words;
      current.codePoints += figures.codePoints;
    }
  }

  function freshIndex(doc: ProseMirrorNode): DocumentIndex {
    const room = doc.childCount + 1;
    const fresh: DocumentIndex = {
      doc,
      blocks: new Array<BlockFigures>(doc.childCount),
      starts: new Float64Array(room),
      linesBefore: new Float64Array(room),
      textBlocksBefore: new Float64Array(room),
      words: 0,
      codePoints: 0,
    };
    countBlocks(fresh, 0, doc.childCount);
    return fresh;
  }

  function indexFor(doc: ProseMirrorNode): DocumentIndex {
    if (index === null) return (index = freshIndex(doc));
    if (index.doc === doc) return index;
    const before = index.doc.content.content;
    const after = doc.content.content;
    const { start: same, end: sameEnd } = sharedBlockEnds(before, after);
    const removed = before.length - same - sameEnd;
    const added = after.length - same - sameEnd;
    // Another document altogether: counting it afresh is as quick and keeps the arrays tight.
    if (removed + added > after.length / 2 + 64) return (index = freshIndex(doc));

    const current = index;
    for (let i = same; i < same + removed; i += 1) {
      current.words -= current.blocks[i].words;
      current.codePoints -= current.blocks[i].codePoints;
    }
    const oldTail = same + removed;
    const newTail = same + added;
    const tailStart = current.starts[oldTail];
    const tailLines = current.linesBefore[oldTail];
    const tailTextBlocks = current.textBlocksBefore[oldTail];
    if (after.length + 1 > current.starts.length) {
      const room = Math.ceil((after.length + 1) * 1.5);
      const grown = (values: Float64Array) => {
        const larger = new Float64Array(room);
        larger.set(values);
        return larger;
      };
      current.starts = grown(current.starts);
      current.linesBefore = grown(current.linesBefore);
      current.textBlocksBefore = grown(current.textBlocksBefore);
    }
    // The sums after the shared end blocks move to their new places, then by what changed before them.
    for (const values of [current.starts, current.linesBefore, current.textBlocksBefore]) {
      if (oldTail !== newTail) values.copyWithin(newTail + 1, oldTail + 1, before.length + 1);
    }
    if (removed !== added) {
      const { blocks } = current;
      current.blocks = [...blocks.slice(0, same), ...new Array<BlockFigures>(added), ...blocks.slice(oldTail)];
    }
    current.doc = doc;
    countBlocks(current, same, newTail);
    const shifts: [Float64Array, number][] = [
      [current.starts, current.starts[newTail] - tailStart],
      [current.linesBefore, current.linesBefore[newTail] - tailLines],
      [current.textBlocksBefore, current.textBlocksBefore[newTail] - tailTextBlocks],
    ];
    for (const [values, shift] of shifts) {
      if (shift === 0) continue;
      for (let i = newTail + 1; i <= after.length; i += 1) values[i] += shift;
    }
    return current;
  }

  /** The text block the cursor is counted in, with the line it starts on. */
  function referenceBlock(current: DocumentIndex, head: number): PlacedTextBlock {
    const { doc, starts, linesBefore, textBlocksBefore } = current;
    const count = doc.childCount;
    // The last top-level block that starts before the head, then the last text block in it that does.
    const holder = lastBelow(starts, count, head);
    if (holder >= 0) {
      const found = lastTextBlockBefore(doc.child(holder), starts[holder], linesBefore[holder] + 1, head);
      if (found !== null) return found;
    }
    // None does in that block: the last text block of the blocks before it, or else the first text block.
    const textBlocksBeforeHolder = holder >= 0 ? textBlocksBefore[holder] : 0;
    const wanted = textBlocksBeforeHolder > 0 ? textBlocksBeforeHolder - 1 : 0;
    const owner = lastBelow(textBlocksBefore, count + 1, wanted + 1);
    const last = textBlocksBeforeHolder > 0;
    return edgeTextBlock(doc.child(owner), starts[owner], linesBefore[owner] + 1, last)!;
  }

  return {
    countsMany: (doc) => index?.doc !== doc && manyUnread(index?.doc, doc, (block) => figuresByBlock.has(block)),
    countAhead: createBlockSlices((block) => figuresOf(block)),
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
          words: current.words,
          characters: current.codePoints + textBlocks - 1,
          ...cursor,
        };
      }
      last = { doc, head, result };
      return result;
    },
  };
}
