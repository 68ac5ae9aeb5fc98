import { commonEnds } from "./textDifference";

// The size of a text written as UTF-8: what Save would write for the document's Markdown.

/**
 * The UTF-8 bytes of `text` from `from` to `to`. A lone surrogate is written as U+FFFD (3 bytes), as
 * the page's text encoder writes it.
 */
export function utf8Length(text: string, from = 0, to = text.length): number {
  let bytes = 0;
  for (let i = from; i < to; i += 1) {
    const unit = text.charCodeAt(i);
    if (unit < 0x80) bytes += 1;
    else if (unit < 0x800) bytes += 2;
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

/** The UTF-8 size of the next text from the size of the text before it, counting only what changed. */
export function utf8LengthAfterChange(before: string, beforeBytes: number, after: string): number {
  const { start, end } = commonEnds(before, after);
  return beforeBytes - utf8Length(before, start, before.length - end) + utf8Length(after, start, after.length - end);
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
