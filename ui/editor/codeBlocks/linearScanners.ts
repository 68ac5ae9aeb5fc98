import { colonFollows, isLineTerminator } from "./regExpClasses";

// Hand-written equivalents of the highlighting patterns that a regular expression engine runs in
// quadratic (or worse) time on some texts: each finds exactly the matches String.prototype.matchAll
// finds with the pattern named above it, in linear time. A code block can hold a megabyte of anything,
// and it is highlighted while the user types.

/** Calls `found` with the start and end of each match, in text order. */
export type MatchScanner = (text: string, found: (from: number, to: number) => void) => void;

const QUOTE = 0x22;
const BACKSLASH = 0x5c;

/**
 * /\/\*[\s\S]*?\*\//g. An unclosed comment made the engine scan to the end again from every later
 * opening; no opening after one that does not close can close either.
 */
export const blockComments: MatchScanner = (text, found) => {
  for (let start = text.indexOf("/*"); start >= 0;) {
    const close = text.indexOf("*/", start + 2);
    if (close < 0) return;
    found(start, close + 2);
    start = text.indexOf("/*", close + 2);
  }
};

/**
 * /([q])(?:\\.|(?!\1)[\s\S])*\1/g for the quote characters `quotes` (none special in a character class).
 * On backtracking the engine lets a backslash stand for itself, so a string closes at its first unescaped
 * quote, except that a backslash does not escape the last quote of its kind in the text; with no quote of
 * its kind after it, an opening quote starts nothing. The engine's search for that took exponential time
 * in the backslashes.
 */
export function quotedStrings(quotes: string): MatchScanner {
  return (text, found) => {
    const opening = new RegExp(`[${quotes}]`, "g");
    const lastOfKind = Array.from(quotes, (quote) => text.lastIndexOf(quote));
    for (let match = opening.exec(text); match; match = opening.exec(text)) {
      const start = match.index;
      const last = lastOfKind[quotes.indexOf(match[0])];
      if (last <= start) continue;
      const quote = text.charCodeAt(start);
      let at = start + 1;
      while (text.charCodeAt(at) !== quote) at += text.charCodeAt(at) === BACKSLASH && at + 2 <= last ? 2 : 1;
      found(start, at + 1);
      opening.lastIndex = at + 1;
    }
  };
}

/** Where the string body (?:\\.|[^"\\])* read from `from` stops: at its closing quote, if it has one. */
function endOfStringBody(text: string, from: number): number {
  for (let at = from; ; at += 1) {
    const code = text.charCodeAt(at);
    if (code === BACKSLASH) {
      // "." takes no line end: the backslash then stops the body, which cannot close.
      if (at + 1 >= text.length || isLineTerminator(text.charCodeAt(at + 1))) return at;
      at += 1;
    } else if (code === QUOTE || at >= text.length) return at;
  }
}

/** The double-quoted strings, those followed by a colon only when `keysOnly`. */
function scanDoubleQuoted(text: string, found: (from: number, to: number) => void, keysOnly: boolean): void {
  for (let start = text.indexOf('"'); start >= 0;) {
    const stop = endOfStringBody(text, start + 1);
    if (text.charCodeAt(stop) === QUOTE && (!keysOnly || colonFollows(text, stop + 1))) {
      found(start, stop + 1);
      start = text.indexOf('"', stop + 1);
    } else {
      // Every quote before the stop was escaped, and a string it opens stops at the same place.
      start = text.indexOf('"', stop);
    }
  }
}

/** /"(?:\\.|[^"\\])*"/g. Many unclosed strings made the engine scan each to the end. */
export const doubleQuotedStrings: MatchScanner = (text, found) => scanDoubleQuoted(text, found, false);

/** /"(?:\\.|[^"\\])*"(?=\s*:)/g, JSON's keys, with the same unclosed strings. */
export const jsonKeys: MatchScanner = (text, found) => scanDoubleQuoted(text, found, true);

/**
 * /([a-zA-Z-]+)(?=\s*:)/g. Without a word boundary the engine tried the lookahead from every letter of
 * a long word; only a whole run can match, since no letter is white space or a colon.
 */
export const cssProperties: MatchScanner = (text, found) => {
  for (const run of text.matchAll(/[a-zA-Z-]+/g)) {
    const end = run.index + run[0].length;
    if (colonFollows(text, end)) found(run.index, end);
  }
};

/**
 * /^[ \t-]*[A-Za-z0-9_.-]+(?=\s*:)/gm. Dashes fit both the indent and the key, and the engine tried every
 * way of sharing a run of them out. Only the ends of runs can take the lookahead: the key is the run after
 * the indent or, when the indent ends in something no key starts with, the indent's last dashes.
 */
export const yamlKeys: MatchScanner = (text, found) => {
  // Lines whose first character after spaces and tabs is neither a dash nor part of a key hold none.
  for (const line of text.matchAll(/^(?=[ \t]*[A-Za-z0-9_.-])([ \t-]*)([A-Za-z0-9_.-]*)/gm)) {
    const [, indent, key] = line;
    const end = line.index + (key ? indent.length + key.length : indent.lastIndexOf("-") + 1);
    if (end > line.index && colonFollows(text, end)) found(line.index, end);
  }
};

/**
 * /\[([^\]]+)\]\(([^)]+)\)/g, Markdown links. The engine scanned from every "[" to the next "]" (and
 * from every "](" to the next ")"); those stay the same from one opening to the next.
 */
export const markdownLinks: MatchScanner = (text, found) => {
  let bracket = -1;
  let paren = -1;
  for (let start = text.indexOf("["); start >= 0;) {
    if (bracket <= start) bracket = text.indexOf("]", start + 1);
    if (bracket < 0) return;
    let end = -1;
    if (bracket > start + 1 && text.charCodeAt(bracket + 1) === 0x28) {
      if (paren < bracket + 2) paren = text.indexOf(")", bracket + 2);
      if (paren < 0) return;
      if (paren > bracket + 2) end = paren + 1;
    }
    if (end >= 0) found(start, end);
    start = text.indexOf("[", end >= 0 ? end : start + 1);
  }
};

/**
 * /^\s*[-*+]\s+/gm, list markers. \s takes line ends too, so the engine ran through a run of blank lines
 * again from each of them. Taking the white space whether a marker follows or not reads each run once:
 * the lines inside it would end it at the same place.
 */
export const markdownListMarkers: MatchScanner = (text, found) => {
  for (const line of text.matchAll(/^\s*([-*+]\s+)?/gm)) if (line[1]) found(line.index, line.index + line[0].length);
};
