import { fastBlockMarkdown } from "./fastMarkdown/fastBlockMarkdown";
import { createTableWriter } from "./fastMarkdown/tableMarkdown";
import { htmlToRawMarkdown } from "./htmlToMarkdown";
import { type NormalizedPiece, normalizeMarkdownPiece } from "./normalizeMarkdown";

// Top-level blocks are written independently and joined by one empty line, except that the marker
// of a list depends on the list right before it; a run of consecutive lists is therefore converted
// as one unit.

/** Whether a top-level block is a list (a run of lists makes one unit). */
export const isList = (html: string) => html.startsWith("<ul") || html.startsWith("<ol");

/** Groups blocks into conversion units: a run of lists is one unit, every other block its own. */
export function conversionUnits(blocks: readonly string[]): string[] {
  const units: string[] = [];
  let run = "";
  for (const block of blocks) {
    if (isList(block)) {
      run += block;
      continue;
    }
    if (run) units.push(run);
    run = "";
    units.push(block);
  }
  if (run) units.push(run);
  return units;
}

/** One unit's Markdown: written directly when it is plain, else through the pipeline. */
export function unitMarkdown(unit: string): string {
  return (fastBlockMarkdown(unit) ?? htmlToRawMarkdown(unit)).replace(/\n+$/, "");
}

/**
 * Writes units as `unitMarkdown` does, keeping what it learnt of the large tables it wrote: an edit
 * in a table of thousands of rows then writes the changed rows, not the table.
 */
export function createUnitWriter(): (unit: string) => string {
  const tables = createTableWriter();
  return (unit) => tables.write(unit) ?? unitMarkdown(unit);
}

/** What is kept of a unit: its Markdown, and that Markdown normalised on its own where it can be. */
export interface UnitMarkdown {
  raw: string;
  /** Null when the unit cannot be normalised apart from the text after it (it leaves a fence open). */
  normalized: NormalizedPiece | null;
}

// Text whose every line starts and ends with "|" (a table) is already normalised: no line of it is
// blank, ends in blanks, opens a fence or holds a list item's check box.
const TABLE_TEXT_BREAK = /[^|]\n|\n[^|]|\r/;

/** Whether the normalisation leaves a unit's Markdown as it is because it is a table's. */
export function isNormalizedTableText(raw: string): boolean {
  return raw.startsWith("|") && raw.endsWith("|") && !TABLE_TEXT_BREAK.test(raw);
}

/** A unit's Markdown with its normalised form. */
export function unitEntry(raw: string): UnitMarkdown {
  const normalized = isNormalizedTableText(raw)
    ? { text: raw, startsWithEmptyLine: false }
    : normalizeMarkdownPiece(raw);
  // Most units are already normal: keeping one string for both halves the memory of the copy.
  if (normalized !== null && normalized.text === raw) return { raw, normalized: { ...normalized, text: raw } };
  return { raw, normalized };
}
