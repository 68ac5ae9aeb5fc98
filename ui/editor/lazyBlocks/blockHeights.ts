import type { Node as ProseMirrorNode } from "@tiptap/pm/model";

// The height an undrawn block takes: what it measured when it was last drawn, else an estimate from
// its text. Blocks are immutable and unchanged blocks keep their objects across edits, so a measured
// height stays with the block until it changes.

/** Text metrics of the editor's page, in CSS pixels (the defaults are the content style's). */
export interface TextMetrics {
  readonly lineHeight: number;
  readonly charactersPerLine: number;
  readonly blockGap: number;
}

export const DEFAULT_TEXT_METRICS: TextMetrics = { lineHeight: 28, charactersPerLine: 85, blockGap: 12 };

/** What one editor has measured of its blocks and its page. */
export interface BlockMeasurements {
  /** Keeps the height a drawn block measured (nothing for an empty measurement). */
  rememberHeight(block: ProseMirrorNode, height: number): void;
  /** The block's measured height, else an estimate from its text. */
  heightOf(block: ProseMirrorNode): number;
  /** The text metrics last measured, for estimates. */
  metrics(): TextMetrics;
  setMetrics(metrics: TextMetrics): void;
}

/** Measurements that start empty, with the content style's default metrics. */
export function createBlockMeasurements(): BlockMeasurements {
  const measured = new WeakMap<ProseMirrorNode, number>();
  let metrics = DEFAULT_TEXT_METRICS;
  return {
    rememberHeight(block, height) {
      if (height > 0) measured.set(block, height);
    },
    heightOf: (block) => measured.get(block) ?? estimateBlockHeight(block, metrics),
    metrics: () => metrics,
    setMetrics(next) {
      metrics = next;
    },
  };
}

/**
 * A rough height from the number of lines the block's text blocks wrap to. A long document has tens of
 * thousands of blocks estimated when it is shown, so this reads as little of each as it can.
 */
export function estimateBlockHeight(block: ProseMirrorNode, metrics: TextMetrics): number {
  if (block.isLeaf) return block.type.name === "image" ? 200 : 2 * metrics.blockGap + 2;
  if (block.type.name === "codeBlock") {
    return (
      lineFeedsIn(block) * Math.round(metrics.lineHeight * 0.8) +
      3 * metrics.blockGap +
      Math.round(metrics.lineHeight * 0.8)
    );
  }
  if (block.type.name === "table") return block.childCount * (metrics.lineHeight + 12) + 2 * metrics.blockGap;
  if (block.isTextblock) return lineCount(block, metrics) * lineHeightOf(block, metrics) + metrics.blockGap;
  return metrics.blockGap + innerTextHeight(block, metrics);
}

/** The lines of the text blocks inside a container, each with its own small gap. */
function innerTextHeight(block: ProseMirrorNode, metrics: TextMetrics): number {
  let height = 0;
  for (let i = 0; i < block.childCount; i += 1) {
    const child = block.child(i);
    if (child.isTextblock) height += lineCount(child, metrics) * metrics.lineHeight + 4;
    else if (!child.isLeaf) height += innerTextHeight(child, metrics);
  }
  return height;
}

/** How many line feeds a code block's text holds. */
function lineFeedsIn(block: ProseMirrorNode): number {
  let count = 0;
  for (let i = 0; i < block.childCount; i += 1) {
    const text = block.child(i).text ?? "";
    for (let at = text.indexOf("\n"); at !== -1; at = text.indexOf("\n", at + 1)) count += 1;
  }
  return count;
}

function lineCount(textblock: ProseMirrorNode, metrics: TextMetrics): number {
  return Math.max(1, Math.ceil(textblock.content.size / metrics.charactersPerLine));
}

function lineHeightOf(textblock: ProseMirrorNode, metrics: TextMetrics): number {
  if (textblock.type.name !== "heading") return metrics.lineHeight;
  const level = Number(textblock.attrs.level) || 1;
  return Math.round(metrics.lineHeight * (level === 1 ? 1.8 : level === 2 ? 1.5 : 1.25));
}
