import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { isNormalizedTableText, unitEntry } from "./conversionUnits";
import { normalizeMarkdownPiece } from "./normalizeMarkdown";

// A unit's Markdown that is a table's is taken as normalised without reading its lines: it must be
// exactly what the normalisation makes of it.

const PIECES = ["|", "| ", " |", "a", " ", "\t", "\r", "\n", "\n|", "```", "~~~", "- [X] ", "[X]", "1. ", "> "];
const tableLike = fc
  .array(fc.constantFrom(...PIECES), { maxLength: 12 })
  .map((pieces) => "| " + pieces.join("") + " |");

describe("the Markdown of a table unit", () => {
  it("is normalised already when it is taken to be", () => {
    let taken = 0;
    fc.assert(
      fc.property(fc.array(tableLike, { minLength: 1, maxLength: 4 }), (lines) => {
        const raw = lines.join("\n");
        if (isNormalizedTableText(raw)) taken += 1;
        expect(unitEntry(raw).normalized, JSON.stringify(raw)).toEqual(normalizeMarkdownPiece(raw));
      }),
      { numRuns: 3000 },
    );
    expect(taken).toBeGreaterThan(300);
  });
});
