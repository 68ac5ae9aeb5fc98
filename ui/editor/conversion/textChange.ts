import { utf8Length, utf8LengthAfterReplacing } from "../statistics/utf8Size";
import type { ConversionReply } from "./conversionProtocol";

// A text as the change from the text before it: what both ends keep and what goes between. The
// worker answers each keystroke with the change its document's Markdown made (`documentCopy.ts`),
// which spares the page from taking over megabytes of text it already has.

export interface TextChange {
  /** Characters kept from the start of the text before. */
  keepStart: number;
  /** Characters kept from the end of the text before. */
  keepEnd: number;
  /** What replaces everything between them. */
  middle: string;
}

export function changeBetween(before: string, after: string): TextChange {
  const shorter = Math.min(before.length, after.length);
  let keepStart = 0;
  while (keepStart < shorter && before.charCodeAt(keepStart) === after.charCodeAt(keepStart)) keepStart += 1;
  let keepEnd = 0;
  const room = shorter - keepStart;
  while (
    keepEnd < room &&
    before.charCodeAt(before.length - 1 - keepEnd) === after.charCodeAt(after.length - 1 - keepEnd)
  )
    keepEnd += 1;
  return { keepStart, keepEnd, middle: after.slice(keepStart, after.length - keepEnd) };
}

export function applyChange(before: string, change: TextChange): string {
  return before.slice(0, change.keepStart) + change.middle + before.slice(before.length - change.keepEnd);
}

/**
 * A text held as a base text and one change from it. Each further change is folded into that one
 * change, so it costs the size of what changed rather than the size of the text: the text itself
 * is two slices of the base around the changed middle, which the script engine joins without
 * copying the base. When the middle grows large (edits far apart), the text becomes the new base.
 */
export function createChangedText(initial: string, rebaseAtCharacters = 1 << 16) {
  let base = initial;
  let change: TextChange = { keepStart: initial.length, keepEnd: 0, middle: "" };
  // The current text as last handed out, and its UTF-8 size once somebody asked for it: from then on
  // each change adjusts it by what it replaces.
  let current = initial;
  let bytes: number | null = null;
  const length = () => change.keepStart + change.middle.length + change.keepEnd;
  const joined = () =>
    change.middle === "" && change.keepEnd === 0 && change.keepStart === base.length
      ? base
      : base.slice(0, change.keepStart) + change.middle + base.slice(base.length - change.keepEnd);

  // The characters from `from` to `to` of the current text, taken from the base and the middle.
  function piece(from: number, to: number): string {
    const { keepStart, middle } = change;
    const middleEnd = keepStart + middle.length;
    const endOffset = base.length - length();
    let out = "";
    if (from < keepStart) out += base.slice(from, Math.min(to, keepStart));
    if (to > keepStart && from < middleEnd)
      out += middle.slice(Math.max(from, keepStart) - keepStart, Math.min(to, middleEnd) - keepStart);
    if (to > middleEnd) out += base.slice(Math.max(from, middleEnd) + endOffset, to + endOffset);
    return out;
  }

  return {
    text: () => current,
    /** The UTF-8 size of the current text; the first call counts it whole. */
    utf8Size(): number {
      bytes ??= utf8Length(current);
      return bytes;
    },
    /** Applies a change from the current text; throws when it does not fit the current text. */
    apply(next: TextChange): string {
      const total = length();
      if (next.keepStart < 0 || next.keepEnd < 0 || next.keepStart + next.keepEnd > total) {
        throw new Error(DOCUMENT_TEXT_OUT_OF_STEP);
      }
      if (bytes !== null) {
        bytes = utf8LengthAfterReplacing(piece, total, bytes, next.keepStart, total - next.keepEnd, next.middle);
      }
      if (change.middle === "" && change.keepStart + change.keepEnd === base.length) {
        // The text is the base: the change applies to it as it is.
        change = next;
        current = joined();
        return current;
      }
      const keepStart = Math.min(change.keepStart, next.keepStart);
      const keepEnd = Math.min(change.keepEnd, next.keepEnd);
      const middle = piece(keepStart, next.keepStart) + next.middle + piece(total - next.keepEnd, total - keepEnd);
      change = { keepStart, keepEnd, middle };
      // Below the limit a changed middle is rebuilt on every change without measurable cost.
      current = joined();
      if (middle.length > rebaseAtCharacters && middle.length > base.length / 8) {
        base = current;
        change = { keepStart: base.length, keepEnd: 0, middle: "" };
      }
      return current;
    },
  };
}

export const DOCUMENT_TEXT_OUT_OF_STEP = "The converted Markdown arrived out of step with the text before it.";

/** The page's side: rebuilds each document Markdown from the change and the text before of its copy. */
export function createDocumentTextReceiver() {
  const texts = new Map<number, ReturnType<typeof createChangedText>>();
  return {
    /** The whole Markdown of a reply to a document request; throws when the change cannot be applied. */
    receive(reply: ConversionReply & { ok: true }, copy = 0): string {
      if (!reply.keep) {
        texts.set(copy, createChangedText(reply.result));
        return reply.result;
      }
      const current = texts.get(copy);
      if (current === undefined) throw new Error(DOCUMENT_TEXT_OUT_OF_STEP);
      return current.apply({ keepStart: reply.keep[0], keepEnd: reply.keep[1], middle: reply.result });
    },
    /**
     * The UTF-8 size of a text this receiver gave out last for some copy, without reading the text
     * (it is two slices of an older text around the change, and reading it would join them into one
     * copy); undefined for any other text.
     */
    utf8SizeOf(text: string): number | undefined {
      for (const changed of texts.values()) {
        const latest = changed.text();
        if (latest === text) return changed.utf8Size();
      }
      return undefined;
    },
    forget(): void {
      texts.clear();
    },
  };
}
