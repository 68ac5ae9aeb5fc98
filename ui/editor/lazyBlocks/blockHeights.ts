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

/** A rough height from the number of lines the block's text blocks wrap to. */
export function estimateBlockHeight(block: ProseMirrorNode, metrics: TextMetrics): number {
  if (block.isLeaf) return block.type.name === "image" ? 200 : 2 * metrics.blockGap + 2;
  if (block.type.name === "codeBlock") {
    const lines = block.textContent.split("\n").length;
    return lines * Math.round(metrics.lineHeight * 0.8) + 2 * metrics.blockGap + metrics.blockGap;
  }
  if (block.type.name === "table") return block.childCount * (metrics.lineHeight + 12) + 2 * metrics.blockGap;
  if (block.isTextblock) return lineCount(block, metrics) * lineHeightOf(block, metrics) + metrics.blockGap;
  let height = metrics.blockGap;
  block.descendants((child) => {
    if (!child.isTextblock) return true;
    height += lineCount(child, metrics) * metrics.lineHeight + 4;
    return false;
  });
  return height;
}

function lineCount(textblock: ProseMirrorNode, metrics: TextMetrics): number {
  return Math.max(1, Math.ceil(textblock.content.size / metrics.charactersPerLine));
}

function lineHeightOf(textblock: ProseMirrorNode, metrics: TextMetrics): number {
  if (textblock.type.name !== "heading") return metrics.lineHeight;
  const level = Number(textblock.attrs.level) || 1;
  return Math.round(metrics.lineHeight * (level === 1 ? 1.8 : level === 2 ? 1.5 : 1.25));
}
