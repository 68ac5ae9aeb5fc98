// Where two texts differ. Long equal stretches are compared a block of characters at a time
// (string comparison is a memory comparison in the script engines), so finding a keystroke's
// change in a 10 MB text costs about a millisecond rather than the ten or more a loop over the
// characters takes.

/** What two texts share at their ends. */
export interface CommonEnds {
  /** Characters equal from the start. */
  start: number;
  /** Characters equal from the end, not overlapping `start`. */
  end: number;
}

const BLOCK = 4096;

/** The longest common start and end of two texts; a surrogate pair is never cut in two. */
export function commonEnds(before: string, after: string): CommonEnds {
  const shorter = Math.min(before.length, after.length);
  let start = 0;
  while (start + BLOCK <= shorter && before.slice(start, start + BLOCK) === after.slice(start, start + BLOCK)) {
    start += BLOCK;
  }
  while (start < shorter && before.charCodeAt(start) === after.charCodeAt(start)) start += 1;
  // A change right after a high surrogate changes the character it starts; stepping back one is
  // harmless when it does not.
  if (start > 0 && isHighSurrogate(before.charCodeAt(start - 1))) {
    start -= 1;
  }
  const room = shorter - start;
  let end = 0;
  while (
    end + BLOCK <= room &&
    before.slice(before.length - end - BLOCK, before.length - end) ===
      after.slice(after.length - end - BLOCK, after.length - end)
  ) {
    end += BLOCK;
  }
  while (end < room && before.charCodeAt(before.length - 1 - end) === after.charCodeAt(after.length - 1 - end)) {
    end += 1;
  }
  if (end > 0 && isLowSurrogate(before.charCodeAt(before.length - end))) {
    end -= 1;
  }
  return { start, end };
}

const isHighSurrogate = (unit: number) => unit >= 0xd800 && unit <= 0xdbff;
const isLowSurrogate = (unit: number) => unit >= 0xdc00 && unit <= 0xdfff;
