import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { htmlToRawMarkdown } from "../htmlToMarkdown";
import { fastBlockMarkdown, tableRowCells } from "./fastBlockMarkdown";
import { commonPrefixLength, commonSuffixLength, createTableWriter } from "./tableMarkdown";

// A table written again after an edit, from the rows the edit changed, must be exactly the table
// written whole by the pipeline. Tables are edited here as a user edits them: cells typed into,
// rows added and taken away anywhere (also around the header), columns widened and narrowed.

const CELLS = [
  "1",
  "12.5",
  "1. x",
  "2) y",
  "= z",
  ": a",
  "word",
  "",
  "<em>e</em> 1",
  "(<strong>s</strong>)",
  "<code>c d</code>",
  "é",
];
// Cells that widen their column, and cells the direct writing turns away (the whole table then goes
// to the pipeline).
const WIDE = ["a much longer cell of words", "x <em>y</em> and more"];
const REFUSED = [" lead", "a | b", "a_b", "😀"];
const cell = fc.oneof(
  { weight: 400, arbitrary: fc.constantFrom(...CELLS) },
  { weight: 2, arbitrary: fc.constantFrom(...WIDE) },
  { weight: 1, arbitrary: fc.constantFrom(...REFUSED) },
);
const COLUMNS = 3;
const row = fc.array(cell, { minLength: COLUMNS, maxLength: COLUMNS });

const rowHtml = (cells: readonly string[], header: boolean) =>
  "<tr>" + cells.map((text) => (header ? `<th><p>${text}</p></th>` : `<td><p>${text}</p></td>`)).join("") + "</tr>";
const tableHtml = (rows: readonly (readonly string[])[]) =>
  "<table><tbody>" + rows.map((cells, index) => rowHtml(cells, index === 0)).join("") + "</tbody></table>";

// Where an edit falls: often at the header, right after it or at the end (counted from the end when
// negative), else anywhere.
const place = fc.oneof(fc.constantFrom(0, 1, 2, -1, -2), fc.nat());
type Edit =
  | { kind: "type"; at: number; column: number; text: string }
  | { kind: "insert"; at: number; rows: string[][] }
  | { kind: "delete"; at: number; count: number };
const edit: fc.Arbitrary<Edit> = fc.oneof(
  fc.record({ kind: fc.constant("type" as const), at: place, column: fc.nat(COLUMNS - 1), text: cell }),
  fc.record({ kind: fc.constant("insert" as const), at: place, rows: fc.array(row, { minLength: 1, maxLength: 3 }) }),
  fc.record({ kind: fc.constant("delete" as const), at: place, count: fc.integer({ min: 1, max: 3 }) }),
);

function applyEdit(rows: string[][], change: Edit): string[][] {
  const next = rows.map((cells) => cells.slice());
  const room = next.length + (change.kind === "insert" ? 1 : 0);
  const at = change.at < 0 ? room + change.at : change.at % room;
  if (change.kind === "type") next[Math.min(at, next.length - 1)][change.column] = change.text;
  else if (change.kind === "insert") next.splice(at, 0, ...change.rows);
  else if (next.length > change.count) next.splice(Math.min(at, next.length - change.count), change.count);
  return next;
}

describe("the Markdown of large tables written again after an edit", () => {
  it("is the table written whole by the pipeline, edit after edit", () => {
    let written = 0;
    fc.assert(
      fc.property(
        fc.array(row, { minLength: 64, maxLength: 90 }),
        fc.array(edit, { minLength: 1, maxLength: 6 }),
        (start, edits) => {
          const writer = createTableWriter();
          let rows = start;
          for (const change of [null, ...edits]) {
            if (change) rows = applyEdit(rows, change);
            const html = tableHtml(rows);
            const markdown = writer.write(html);
            const whole = fastBlockMarkdown(html);
            expect(markdown, html).toBe(whole === null ? null : whole.replace(/\n$/, ""));
            if (markdown !== null) {
              written += 1;
              expect(markdown, html).toBe(htmlToRawMarkdown(html).replace(/\n+$/, ""));
            }
          }
          // Every row taken away: no table the direct writing takes.
          expect(writer.write(tableHtml([]))).toBeNull();
        },
      ),
      { numRuns: 80, endOnFailure: true },
    );
    // Most versions must be written directly for the property to say something.
    expect(written).toBeGreaterThan(150);
  }, 120_000);

  it("reads only the rows an edit changed", () => {
    let rowsRead = 0;
    const writer = createTableWriter((html, firstRow, starts) => {
      const rows = tableRowCells(html, firstRow, starts);
      rowsRead += rows?.length ?? 0;
      return rows;
    });
    let rows = Array.from({ length: 200 }, (_, index) => [String(index), "word", "= z"]);
    writer.write(tableHtml(rows));
    const edits: [Edit, number][] = [
      [{ kind: "type", at: 0, column: 1, text: "header" }, 1],
      [{ kind: "type", at: 100, column: 0, text: "1. x" }, 1],
      [{ kind: "type", at: -1, column: 2, text: "a much longer cell of words" }, 1],
      [{ kind: "insert", at: 50, rows: [["a", "b", "c"]] }, 1],
      [{ kind: "insert", at: -1, rows: [["d", "e", "f"]] }, 1],
      [{ kind: "delete", at: 20, count: 2 }, 0],
      [{ kind: "type", at: 150, column: 0, text: "" }, 1],
    ];
    for (const [change, read] of edits) {
      rows = applyEdit(rows, change);
      rowsRead = 0;
      const html = tableHtml(rows);
      expect(writer.write(html)).toBe(fastBlockMarkdown(html)!.replace(/\n$/, ""));
      expect(rowsRead, JSON.stringify(change)).toBeLessThanOrEqual(read + 1);
    }
  });

  it("finds the common ends of two texts across the chunks it compares them in", () => {
    const base = "ab".repeat(5000);
    for (const at of [0, 1, 4095, 4096, 4097, 9999]) {
      const changed = base.slice(0, at) + "X" + base.slice(at + 1);
      expect(commonPrefixLength(base, changed)).toBe(at);
      expect(commonSuffixLength(base, changed, base.length)).toBe(base.length - at - 1);
    }
    expect(commonSuffixLength(base, base, 5)).toBe(5);
  });
});
