// Counting text the way the status bar counts it, in one pass over the code units.
//
// A word is a run of letters, combining marks and digits (Unicode categories L, M and N), and runs
// joined by a single apostrophe (U+0027 or U+2019) count as one word, so "don't" and "l’été" are one
// word each and "e-mail" and "3.14" two. Matching the same pattern with a regular expression costs
// about ten times as much on a long text, which the scanner below avoids; the tests hold it to the
// expression.

/** What a piece of text holds, as the statistics count it. */
export interface TextCounts {
  /** Line feeds (U+000A); a carriage return is an ordinary character here. */
  lineFeeds: number;
  /** Unicode code points: a surrogate pair counts once, a lone surrogate once. */
  codePoints: number;
  words: number;
  /** Carriage returns, so that a caller whose rule turns them into line feeds knows to. */
  carriageReturns: number;
}

/** Counts the words, code points and line ends of texts. */
export interface TextCounter {
  /** The counts of `text` from `from` to `to` (code unit offsets; the whole text by default). */
  count(text: string, from?: number, to?: number): TextCounts;
  /** The code points of `text` from `from` to `to`. */
  codePoints(text: string, from: number, to: number): number;
}

const APOSTROPHE = 0x27;
const RIGHT_SINGLE_QUOTATION_MARK = 0x2019;
const LINE_FEED = 0x0a;
const CARRIAGE_RETURN = 0x0d;
const WORD_CHARACTER = /^[\p{L}\p{M}\p{N}]$/u;

const isHighSurrogate = (unit: number) => unit >= 0xd800 && unit <= 0xdbff;
const isLowSurrogate = (unit: number) => unit >= 0xdc00 && unit <= 0xdfff;

/**
 * Makes a counter. It learns which code units are word characters as it meets them (a table of
 * 65,536 entries), and which characters outside the basic plane are, in a small map.
 */
export function createTextCounter(): TextCounter {
  // 0: not looked at yet, 1: a word character, 2: not one.
  const basic = new Uint8Array(0x10000);
  const astral = new Map<number, boolean>();

  const isWordUnit = (unit: number): boolean => {
    let known = basic[unit];
    if (known === 0) {
      known = WORD_CHARACTER.test(String.fromCharCode(unit)) ? 1 : 2;
      basic[unit] = known;
    }
    return known === 1;
  };

  const isWordCodePoint = (codePoint: number): boolean => {
    let known = astral.get(codePoint);
    if (known === undefined) {
      known = WORD_CHARACTER.test(String.fromCodePoint(codePoint));
      astral.set(codePoint, known);
    }
    return known;
  };

  function count(text: string, from = 0, to = text.length): TextCounts {
    let lineFeeds = 0;
    let carriageReturns = 0;
    let codePoints = 0;
    let words = 0;
    // inWord: the last character was a word character; joinable: the last character was an
    // apostrophe right after one, so a word character now continues the same word.
    let inWord = false;
    let joinable = false;
    for (let i = from; i < to; i += 1) {
      const unit = text.charCodeAt(i);
      codePoints += 1;
      let word: boolean;
      if (unit < 0x80) {
        // The common case stays out of the table lookups' way.
        word = (unit >= 0x61 && unit <= 0x7a) || (unit >= 0x41 && unit <= 0x5a) || (unit >= 0x30 && unit <= 0x39);
        if (!word) {
          if (unit === LINE_FEED) lineFeeds += 1;
          else if (unit === CARRIAGE_RETURN) carriageReturns += 1;
          else if (unit === APOSTROPHE) {
            joinable = inWord;
            inWord = false;
            continue;
          }
        }
      } else if (isHighSurrogate(unit) && i + 1 < to && isLowSurrogate(text.charCodeAt(i + 1))) {
        word = isWordCodePoint(text.codePointAt(i)!);
        i += 1;
      } else if (unit === RIGHT_SINGLE_QUOTATION_MARK) {
        joinable = inWord;
        inWord = false;
        continue;
      } else {
        word = isWordUnit(unit);
      }
      if (word) {
        if (!inWord && !joinable) words += 1;
        inWord = true;
      } else {
        inWord = false;
      }
      joinable = false;
    }
    return { lineFeeds, codePoints, words, carriageReturns };
  }

  function codePoints(text: string, from: number, to: number): number {
    let n = to - from;
    for (let i = from + 1; i < to; i += 1) {
      if (isLowSurrogate(text.charCodeAt(i)) && isHighSurrogate(text.charCodeAt(i - 1))) {
        n -= 1;
        i += 1;
      }
    }
    return n;
  }

  return { count, codePoints };
}
