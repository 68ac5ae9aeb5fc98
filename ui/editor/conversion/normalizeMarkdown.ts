/**
 * The line-level clean-up every canonical text goes through: LF line ends, no trailing blanks, one
 * empty line between blocks, "[x]" for checked boxes, one final line feed. The lines of a fenced
 * code block are kept byte for byte wherever the block stands: at the top level, in a list item or
 * in a quote, however deeply nested.
 */
export function normalizeMarkdown(text: string): string {
  return normalizedLines(text).lines.join("\n").replace(/\n+$/, "") + "\n";
}

/** A piece of a text normalised on its own (`normalizeMarkdownPiece`). */
export interface NormalizedPiece {
  /** The normalised lines, without empty lines at either end. */
  text: string;
  /** The piece's first line is empty or blank: at the start of a text it leaves one empty line. */
  startsWithEmptyLine: boolean;
}

/**
 * The normalised form of a piece of a text that starts outside any fence; null when a fence is still
 * open at its end, as the lines after it would then be code. Pieces that all give a form, joined by
 * one empty line (leaving out empty ones), ended by a line feed and started by one when the first
 * piece starts with an empty line, are exactly `normalizeMarkdown` of the pieces joined by empty lines.
 */
export function normalizeMarkdownPiece(piece: string): NormalizedPiece | null {
  const { lines, fenceOpen } = normalizedLines(piece);
  if (fenceOpen) return null;
  const firstLineEnd = piece.search(/[\r\n]/);
  const firstLine = firstLineEnd < 0 ? piece : piece.slice(0, firstLineEnd);
  return {
    text: lines.join("\n").replace(/^\n+|\n+$/g, ""),
    startsWithEmptyLine: firstLine.replace(/[ \t]+$/, "") === "",
  };
}

function normalizedLines(text: string): { lines: string[]; fenceOpen: boolean } {
  const lines = text.replace(/\r\n?/g, "\n").split("\n");
  const out: string[] = [];
  let fence: OpenFence | null = null;
  let pendingEmpty = 0;

  for (const line of lines) {
    if (fence !== null) {
      if (holdsLine(fence, line)) {
        out.push(line);
        if (closesFence(fence, line)) fence = null;
        continue;
      }
      // The line leaves the list item or quote the fence stood in, and so ends the fence.
      fence = null;
    }
    const cleaned = checkedBoxInLowerCase(line.replace(/[ \t]+$/, ""));
    if (cleaned === "") {
      pendingEmpty += 1;
      continue;
    }
    if (pendingEmpty > 0) {
      out.push("");
      pendingEmpty = 0;
    }
    out.push(cleaned);
    fence = fenceOpenedBy(cleaned);
  }
  return { lines: out, fenceOpen: fence !== null };
}

/** A fence being read: where its lines' text starts and what closes it. */
interface OpenFence {
  /** The prefix of the fence's lines: the quote marks and list-item indentation it stands in. */
  inside: string;
  marker: string;
  length: number;
}

// A fence line: the quote marks and list markers the block stands in, then three or more backticks
// or tildes. The serialiser writes only list items' indentation before a fence, never an indent of
// its own, so leading spaces belong to a list item.
const FENCE_OPENER = /^((?:>|[ ]|[-*+][ ]|\d{1,9}[.)][ ])*)(`{3,}|~{3,})(.*)$/;
const LIST_MARKER = /[-*+][ ]|\d{1,9}[.)][ ]/g;

function fenceOpenedBy(line: string): OpenFence | null {
  if (!line.includes("```") && !line.includes("~~~")) return null;
  const match = FENCE_OPENER.exec(line);
  if (!match) return null;
  const [, prefix, run, info] = match;
  // Backticks in the info string make the line a code span, not a fence.
  if (run[0] === "`" && info.includes("`")) return null;
  // The item's later lines are indented as far as its text: a marker counts as that many spaces.
  const inside = prefix.replace(LIST_MARKER, (marker) => " ".repeat(marker.length));
  return { inside, marker: run[0], length: run.length };
}

/**
 * Whether a line still belongs to the fence's container. An empty code line in it carries the
 * container's prefix without its trailing spaces (">" in a quote, nothing in a list item).
 */
function holdsLine(fence: OpenFence, line: string): boolean {
  return line.startsWith(fence.inside) || line === fence.inside.trimEnd();
}

function closesFence(fence: OpenFence, line: string): boolean {
  if (!line.startsWith(fence.inside)) return false;
  const rest = line.slice(fence.inside.length);
  let run = 0;
  while (rest[run] === fence.marker) run += 1;
  return run >= fence.length && rest.slice(run).trim() === "";
}

// A checked task box written with a capital X; "[X]" anywhere else is the author's text.
const CHECKED_BOX = /^((?:>|[ ])*(?:[-*+]|\d{1,9}[.)]) )\[X\](?= |$)/;

function checkedBoxInLowerCase(line: string): string {
  return line.includes("[X]") ? line.replace(CHECKED_BOX, "$1[x]") : line;
}
