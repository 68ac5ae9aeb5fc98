import { toLineFeeds } from "../source/sourceState";
import { cursorAfter, type DocumentStatistics } from "./documentStatistics";
import { commonEnds } from "./textDifference";
import { createTextCounter, type TextCounter } from "./textCounts";

// Statistics of the Markdown source text, with its syntax. Carriage returns count as line ends (CR LF
// as one), as everywhere the source text is read.
//
// The text is kept as runs of whole lines of a few thousand characters with their counts. A new
// text is compared with the one before at both ends (a memory comparison) and only the runs the
// change touches are counted again; the cursor's line is a binary search over the runs and a count
// inside one. A single line longer than a run is one run of its own and is counted whole.

/** Counts the source text as it changes. */
export interface SourceStatistics {
  /** The figures of `text` with the cursor at `cursor` (UTF-16 offset of the selection's active end). */
  statistics(text: string, cursor: number): DocumentStatistics;
}

/** Characters a run holds before it ends at the next line feed. */
const RUN_LENGTH = 4096;

interface Run {
  readonly length: number;
  readonly lineFeeds: number;
  readonly codePoints: number;
  readonly words: number;
  readonly carriageReturns: number;
}

/** Makes the counter of source texts; it keeps the runs of the last text it counted. */
export function createSourceStatistics(counter: TextCounter = createTextCounter()): SourceStatistics {
  let text = "";
  let runs: Run[] = [];
  // Per run (one entry more): where it starts and the line feeds before it.
  let starts = new Float64Array(1);
  let lineFeedsBefore = new Float64Array(1);
  let totals = { lineFeeds: 0, codePoints: 0, words: 0, carriageReturns: 0 };
  let last: { text: string; cursor: number; result: DocumentStatistics } | null = null;

  /** The runs of `text` from `from` to `to`; both are the start of a line or an end of the text. */
  function runsOf(source: string, from: number, to: number): Run[] {
    const made: Run[] = [];
    let start = from;
    while (start < to) {
      const lineFeed = start + RUN_LENGTH < to ? source.indexOf("\n", start + RUN_LENGTH) : -1;
      const end = lineFeed === -1 || lineFeed >= to ? to : lineFeed + 1;
      made.push({ length: end - start, ...counter.count(source, start, end) });
      start = end;
    }
    return made;
  }

  /** The run holding `offset` (the last one for the end of the text). */
  function runAt(offset: number): number {
    let low = 0;
    let high = runs.length - 1;
    while (low < high) {
      const mid = (low + high + 1) >>> 1;
      if (starts[mid] <= offset) low = mid;
      else high = mid - 1;
    }
    return low;
  }

  function follow(next: string): void {
    if (next === text) return;
    if (runs.length === 0 || text.length === 0) {
      runs = runsOf(next, 0, next.length);
    } else {
      const { start, end } = commonEnds(text, next);
      const changeEnd = text.length - end;
      // From the run holding the change's start to the run holding the first unchanged character
      // after it: both ends stay where lines start, and the runs around them keep their counts.
      const first = runAt(start);
      const lastRun = changeEnd < text.length ? runAt(changeEnd) : runs.length - 1;
      const from = starts[first];
      const to = starts[lastRun + 1] + next.length - text.length;
      runs = [...runs.slice(0, first), ...runsOf(next, from, to), ...runs.slice(lastRun + 1)];
    }
    text = next;
    starts = new Float64Array(runs.length + 1);
    lineFeedsBefore = new Float64Array(runs.length + 1);
    totals = { lineFeeds: 0, codePoints: 0, words: 0, carriageReturns: 0 };
    for (let i = 0; i < runs.length; i += 1) {
      const run = runs[i];
      starts[i + 1] = starts[i] + run.length;
      lineFeedsBefore[i + 1] = lineFeedsBefore[i] + run.lineFeeds;
      totals.lineFeeds += run.lineFeeds;
      totals.codePoints += run.codePoints;
      totals.words += run.words;
      totals.carriageReturns += run.carriageReturns;
    }
  }

  /** A text with carriage returns: counted whole after turning its line ends into line feeds. */
  function withCarriageReturns(source: string, cursor: number): DocumentStatistics {
    const normalized = toLineFeeds(source);
    const counts = counter.count(normalized);
    const before = toLineFeeds(source.slice(0, cursor));
    return {
      lines: counts.lineFeeds + 1,
      words: counts.words,
      characters: counts.codePoints,
      ...cursorAfter(before, 1, (from, to) => counter.codePoints(before, from, to)),
    };
  }

  return {
    statistics(next, cursorOffset) {
      const cursor = Math.min(Math.max(cursorOffset, 0), next.length);
      if (last !== null && last.text === next && last.cursor === cursor) return last.result;
      follow(next);
      let result: DocumentStatistics;
      if (totals.carriageReturns > 0) {
        result = withCarriageReturns(next, cursor);
      } else {
        const run = runs.length === 0 ? 0 : runAt(cursor);
        const runStart = starts[run];
        const before = next.slice(runStart, cursor);
        result = {
          lines: totals.lineFeeds + 1,
          words: totals.words,
          characters: totals.codePoints,
          // A run starts a line, so the column is counted inside it.
          ...cursorAfter(before, lineFeedsBefore[run] + 1, (from, to) => counter.codePoints(before, from, to)),
        };
      }
      last = { text: next, cursor, result };
      return result;
    },
  };
}
