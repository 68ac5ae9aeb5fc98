import { commonEnds } from "./textDifference";

// The size of a text written as UTF-8: what Save would write for the document's Markdown.

// A long stretch of plain ASCII is skipped faster by the regular expression engine than counted in
// a loop (10 MB of it: ~5 against ~12 ms in the app's engine), but each skip costs a search of its
// own; so the loop hands over only after this many ASCII characters in a row, and a text with other
// characters every few dozen costs what the loop alone costs.
const ASCII_BEFORE_SKIPPING = 128;

/**
 * The UTF-8 bytes of `text` from `from` to `to`. A lone surrogate is written as U+FFFD (3 bytes), as
 * the page's text encoder writes it.
 */
export function utf8Length(text: string, from = 0, to = text.length): number {
  const beyondAscii = /[^\0-\x7f]/g;
  // The search never looks past the end of the stretch counted.
  const searched = to === text.length ? text : text.slice(0, to);
  let bytes = 0;
  let ascii = 0;
  for (let i = from; i < to; i += 1) {
    const unit = text.charCodeAt(i);
    if (unit < 0x80) {
      bytes += 1;
      ascii += 1;
      if (ascii < ASCII_BEFORE_SKIPPING) continue;
      beyondAscii.lastIndex = i + 1;
      const found = beyondAscii.exec(searched);
      const next = found === null ? to : found.index;
      bytes += next - (i + 1);
      i = next - 1;
      ascii = 0;
      continue;
    }
    ascii = 0;
    if (unit < 0x800) bytes += 2;
    else if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < to) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        bytes += 4;
        i += 1;
      } else {
        bytes += 3;
      }
    } else bytes += 3;
  }
  return bytes;
}

const isHighSurrogate = (unit: number) => unit >= 0xd800 && unit <= 0xdbff;
const isLowSurrogate = (unit: number) => unit >= 0xdc00 && unit <= 0xdfff;

/**
 * The UTF-8 size of a text after its characters from `from` to `to` are replaced, from its size
 * before. `read(from, to)` gives a piece of the text before; only the replaced piece and the
 * characters next to it are read, so a pair of surrogates cut by the change is counted right.
 */
export function utf8LengthAfterReplacing(
  read: (from: number, to: number) => string,
  length: number,
  bytes: number,
  from: number,
  to: number,
  replacement: string,
): number {
  let start = from;
  let end = to;
  if (start > 0 && isHighSurrogate(read(start - 1, start).charCodeAt(0))) start -= 1;
  if (end < length && isLowSurrogate(read(end, end + 1).charCodeAt(0))) end += 1;
  return bytes - utf8Length(read(start, end)) + utf8Length(read(start, from) + replacement + read(to, end));
}

/** The UTF-8 size of the next text from the size of the text before it, counting only what changed. */
export function utf8LengthAfterChange(before: string, beforeBytes: number, after: string): number {
  const { start, end } = commonEnds(before, after);
  return utf8LengthAfterReplacing(
    (from, to) => before.slice(from, to),
    before.length,
    beforeBytes,
    start,
    before.length - end,
    after.slice(start, after.length - end),
  );
}

/**
 * Follows the sizes of a changing text: each size is worked out from the one before, from what
 * changed. Comparing reads both texts whole; a text built by joining pieces is copied into one
 * piece on first reading, which is why texts whose size is already known should not come here.
 */
export function createUtf8SizeFollower(): (text: string) => number {
  let last: { text: string; bytes: number } | null = null;
  return (text) => {
    if (last !== null && last.text === text) return last.bytes;
    const bytes = last === null ? utf8Length(text) : utf8LengthAfterChange(last.text, last.bytes, text);
    last = { text, bytes };
    return bytes;
  };
}
