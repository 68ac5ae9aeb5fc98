// The figures the status bar shows for the text the user sees.

/** Lines, words and characters of the text, and where the cursor is in it. */
export interface DocumentStatistics {
  /** Logical lines, from 1. */
  readonly lines: number;
  readonly words: number;
  /** Unicode code points, including the line feeds between lines. */
  readonly characters: number;
  /** The cursor's line, from 1. */
  readonly line: number;
  /** The cursor's column in code points, from 1. */
  readonly column: number;
}

/** The figures without an editor: one empty line with the cursor at its start. */
export const NO_EDITOR_STATISTICS: DocumentStatistics = Object.freeze({
  lines: 1,
  words: 0,
  characters: 0,
  line: 1,
  column: 1,
});

/** Whether two records hold the same figures. */
export function sameStatistics(a: DocumentStatistics, b: DocumentStatistics): boolean {
  return (
    a.lines === b.lines &&
    a.words === b.words &&
    a.characters === b.characters &&
    a.line === b.line &&
    a.column === b.column
  );
}

/** The line and column after a text, from the line it starts on: line feeds and code points. */
export function cursorAfter(text: string, firstLine: number, codePoints: (from: number, to: number) => number) {
  let line = firstLine;
  let lastLineFeed = -1;
  for (let at = text.indexOf("\n"); at !== -1; at = text.indexOf("\n", at + 1)) {
    line += 1;
    lastLineFeed = at;
  }
  return { line, column: codePoints(lastLineFeed + 1, text.length) + 1 };
}
