// How the serialiser lays out a table: every cell padded with spaces to the width of the longest
// cell of its column (in UTF-16 units, at least one), between "| " and " |", and a rule of dashes
// under the header row.

/** One row of a table as the serialiser writes it, cells padded to their columns' widths. */
export function tableLine(cells: readonly string[], widths: readonly number[]): string {
  return "| " + cells.map((cell, column) => cell.padEnd(widths[column])).join(" | ") + " |";
}

/** The line under a table's header row. */
export function tableRule(widths: readonly number[]): string {
  return "| " + widths.map((width) => "-".repeat(width)).join(" | ") + " |";
}

/** The width of each column: its longest cell, at least one. */
export function columnWidths(rows: readonly (readonly string[])[]): number[] {
  const widths = rows[0].map(() => 1);
  for (const row of rows) row.forEach((cell, column) => (widths[column] = Math.max(widths[column], cell.length)));
  return widths;
}
