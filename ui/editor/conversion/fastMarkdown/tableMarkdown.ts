import { tableRowCells } from "./fastBlockMarkdown";
import { tableLine, tableRule } from "./tableLayout";

// The Markdown of large tables, written again after an edit only where the edit fell. A table's
// line depends on its own cells and on the widths of the columns, so the writer keeps, for the last
// few large tables it wrote, their HTML, where each row starts in it, each row's line and how long
// each cell is, and how many cells of each length every column has. A new version of a table is
// compared with a kept one from both ends (in large chunks, which the script engine compares as
// memory); only the rows between the common ends are read, and only their lines are written, unless
// a column's width changed, when every line is padded again from the cells it already holds. The
// Markdown is the same as the whole table written at once (`fastBlockMarkdown`).

const TABLE_START = "<table><tbody>";
const TABLE_END = "</tbody></table>";
/** Tables of fewer rows are written whole each time: that costs next to nothing. */
const KEPT_FROM_ROWS = 64;
/** How many tables are kept (one is typed into; a few more may lie between the tabs of documents). */
const KEPT_TABLES = 4;
const CHUNK = 4096;

interface KeptTable {
  html: string;
  /** Where each row starts in the HTML; one more entry for where the rows end. */
  rowStarts: number[];
  columns: number;
  /** The length of each cell's Markdown, row by row. */
  cellLengths: number[];
  /** Per column: how many cells there are of each length. */
  lengthCounts: Map<number, number>[];
  widths: number[];
  /** The header row, the rule under it, then every other row. */
  lines: string[];
  markdown: string;
}

/** How many characters two texts share at their starts. */
export function commonPrefixLength(a: string, b: string): number {
  const shorter = Math.min(a.length, b.length);
  let at = 0;
  while (at + CHUNK <= shorter && a.slice(at, at + CHUNK) === b.slice(at, at + CHUNK)) at += CHUNK;
  while (at < shorter && a.charCodeAt(at) === b.charCodeAt(at)) at += 1;
  return at;
}

/** How many characters two texts share at their ends, at most `limit`. */
export function commonSuffixLength(a: string, b: string, limit: number): number {
  let at = 0;
  while (
    at + CHUNK <= limit &&
    a.slice(a.length - at - CHUNK, a.length - at) === b.slice(b.length - at - CHUNK, b.length - at)
  )
    at += CHUNK;
  while (at < limit && a.charCodeAt(a.length - 1 - at) === b.charCodeAt(b.length - 1 - at)) at += 1;
  return at;
}

/** The first index whose value is above `value` in an ascending list, less one. */
function lastAtOrBelow(list: readonly number[], value: number): number {
  let low = 0;
  let high = list.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (list[middle] <= value) low = middle + 1;
    else high = middle;
  }
  return low - 1;
}

function widthOf(counts: Map<number, number>): number {
  let width = 1;
  for (const length of counts.keys()) if (length > width) width = length;
  return width;
}

function count(counts: Map<number, number>, length: number, by: number): void {
  const next = (counts.get(length) ?? 0) + by;
  if (next === 0) counts.delete(length);
  else counts.set(length, next);
}

/** A row's cells as its line holds them, padded to `widths`. */
function cellsOfLine(line: string, lengths: readonly number[], from: number, widths: readonly number[]): string[] {
  const cells: string[] = [];
  let at = 2;
  for (let column = 0; column < widths.length; column += 1) {
    cells.push(line.slice(at, at + lengths[from + column]));
    at += widths[column] + 3;
  }
  return cells;
}

/** `list` with the items from `from` to `to` replaced by `items`: changed in place unless that would mean a long splice. */
function replaceRange<T>(list: T[], from: number, to: number, items: readonly T[]): T[] {
  if (items.length === to - from) {
    items.forEach((item, index) => (list[from + index] = item));
    return list;
  }
  // A splice takes its items as arguments, and there are only so many of those.
  if (items.length <= 10_000) {
    list.splice(from, to - from, ...items);
    return list;
  }
  return list.slice(0, from).concat(items, list.slice(to));
}

/**
 * Replaces rows `from..to` of a kept table by `rows` (their cells), read from `html` where they
 * start at `starts`, the rows after them moved by `shift`; gives the table after the edit, made of
 * the kept one's parts (changed in place: it is not used again).
 */
function replaceRows(
  kept: KeptTable,
  html: string,
  from: number,
  to: number,
  rows: readonly string[][],
  starts: readonly number[],
  shift: number,
): KeptTable {
  const { columns, lengthCounts } = kept;
  const oldWidths = kept.widths;
  const oldLengths = kept.cellLengths.slice(from * columns, to * columns);
  oldLengths.forEach((length, i) => count(lengthCounts[i % columns], length, -1));
  const newLengths: number[] = [];
  for (const row of rows) {
    row.forEach((cell, column) => {
      newLengths.push(cell.length);
      count(lengthCounts[column], cell.length, 1);
    });
  }
  const widths = lengthCounts.map(widthOf);
  const rowStarts = replaceRange(kept.rowStarts, from, to, starts);
  for (let i = from + starts.length; i < rowStarts.length; i += 1) rowStarts[i] += shift;

  // The lines hold the header row, then the rule, then the other rows.
  const lineOf = (row: number) => (row === 0 ? 0 : row + 1);
  let lines: string[];
  if (widths.every((width, column) => width === oldWidths[column])) {
    const written = rows.map((cells) => tableLine(cells, widths));
    // A new header row (`from` is 0) comes with the rows that replace the old one.
    lines =
      from === 0
        ? replaceRange(kept.lines, 0, lineOf(to), [written[0], tableRule(widths), ...written.slice(1)])
        : replaceRange(kept.lines, lineOf(from), lineOf(to), written);
  } else {
    lines = [];
    const rowCount = rowStarts.length - 1;
    for (let row = 0; row < rowCount; row += 1) {
      const isNew = row >= from && row < from + rows.length;
      const oldRow = row < from ? row : row - from - rows.length + to;
      const cells = isNew
        ? rows[row - from]
        : cellsOfLine(kept.lines[lineOf(oldRow)], kept.cellLengths, oldRow * columns, oldWidths);
      lines.push(tableLine(cells, widths));
      if (row === 0) lines.push(tableRule(widths));
    }
  }
  const cellLengths = replaceRange(kept.cellLengths, from * columns, to * columns, newLengths);
  return keptTable(html, rowStarts, columns, cellLengths, lengthCounts, widths, lines);
}

function keptTable(
  html: string,
  rowStarts: number[],
  columns: number,
  cellLengths: number[],
  lengthCounts: Map<number, number>[],
  widths: number[],
  lines: string[],
): KeptTable {
  return { html, rowStarts, columns, cellLengths, lengthCounts, widths, lines, markdown: lines.join("\n") };
}

/** Reads the cells of a run of rows (`tableRowCells`). */
type RowReader = typeof tableRowCells;

/** A table read whole; null when a cell is not plain or the rows are ragged. */
function wholeTable(html: string, tableRowCells: RowReader): KeptTable | null {
  const starts: number[] = [];
  const rows = tableRowCells(html.slice(TABLE_START.length, html.length - TABLE_END.length), 0, starts);
  const columns = rows?.[0]?.length ?? 0;
  if (!rows || columns === 0 || rows.some((row) => row.length !== columns)) return null;
  // The table is the rows put into an empty one.
  const empty: KeptTable = {
    html: TABLE_START + TABLE_END,
    rowStarts: [TABLE_START.length],
    columns,
    cellLengths: [],
    lengthCounts: rows[0].map(() => new Map()),
    widths: rows[0].map(() => 0),
    lines: [],
    markdown: "",
  };
  const shift = html.length - empty.html.length;
  return replaceRows(
    empty,
    html,
    0,
    0,
    rows,
    starts.map((start) => start + TABLE_START.length),
    shift,
  );
}

/** The kept table after an edit, reading only the rows the edit changed; null when it is not plain. */
function editedTable(kept: KeptTable, html: string, prefix: number, tableRowCells: RowReader): KeptTable | null {
  const { rowStarts, columns } = kept;
  const rowsEnd = rowStarts[rowStarts.length - 1];
  // The common ends are cut back to whole rows: the rows from `from` to `to` are replaced.
  const start = Math.min(prefix, rowsEnd);
  const suffix = commonSuffixLength(kept.html, html, Math.min(kept.html.length, html.length) - start);
  const oldEnd = kept.html.length - suffix;
  if (start < rowStarts[0] || oldEnd > rowsEnd) return null;
  const from = lastAtOrBelow(rowStarts, start);
  let to = from;
  while (rowStarts[to] < oldEnd) to += 1;
  const shift = html.length - kept.html.length;
  // Rows put before the header row would turn it into a cell row: it is read again with them.
  if (from === 0) to = Math.max(to, 1);
  const middleStart = rowStarts[from];
  const middle = html.slice(middleStart, rowStarts[to] + shift);
  const starts: number[] = [];
  const rows = tableRowCells(middle, from, starts);
  if (!rows || rows.some((row) => row.length !== columns)) return null;
  if (from === 0 && rows.length === 0) return null;
  return replaceRows(
    kept,
    html,
    from,
    to,
    rows,
    starts.map((at) => at + middleStart),
    shift,
  );
}

/**
 * A writer of tables' Markdown that keeps the last large tables it wrote (see above); `readRows`
 * reads rows' cells (tests count the rows read).
 */
export function createTableWriter(readRows: RowReader = tableRowCells) {
  let kept: KeptTable[] = [];
  return {
    /**
     * The Markdown of a unit that is a table of plain cells (without the final line feed), as
     * `fastBlockMarkdown` writes it; null for any other unit.
     */
    write(unitHtml: string): string | null {
      if (!unitHtml.startsWith(TABLE_START) || !unitHtml.endsWith(TABLE_END)) return null;
      let best: KeptTable | null = null;
      let bestPrefix = 0;
      for (const table of kept) {
        const prefix = commonPrefixLength(table.html, unitHtml);
        if (prefix > bestPrefix) [best, bestPrefix] = [table, prefix];
      }
      if (best && bestPrefix === unitHtml.length && best.html.length === unitHtml.length) return best.markdown;
      const table = (best && editedTable(best, unitHtml, bestPrefix, readRows)) ?? wholeTable(unitHtml, readRows);
      if (!table) return null;
      // The table the new one was made from is not kept: its parts are the new one's now.
      const others = kept.filter((other) => other !== best);
      kept = table.rowStarts.length - 1 >= KEPT_FROM_ROWS ? [table, ...others].slice(0, KEPT_TABLES) : others;
      return table.markdown;
    },
  };
}
