// A file may start with a byte-order mark. It belongs to the file, not to the text: it is kept
// out of both editors (the conversion would otherwise write it back as an escaped character) and
// put back in front of the Markdown when the document is written.

const BYTE_ORDER_MARK = "\uFEFF";

/** A file's text without its byte-order mark, and whether the file had one. */
export interface MarkedText {
  readonly text: string;
  readonly hasByteOrderMark: boolean;
}

/** Takes the byte-order mark off the start of a file's content; only the first one is the mark. */
export function splitByteOrderMark(content: string): MarkedText {
  return content.startsWith(BYTE_ORDER_MARK)
    ? { text: content.slice(BYTE_ORDER_MARK.length), hasByteOrderMark: true }
    : { text: content, hasByteOrderMark: false };
}

/** The content to write for a document's text: with the mark in front when its file had one. */
export function withByteOrderMark(text: string, hasByteOrderMark: boolean): string {
  return hasByteOrderMark ? BYTE_ORDER_MARK + text : text;
}
