import type { ConversionReply, ConversionRequest } from "./conversionProtocol";

// A text as the change from the text before it: what both ends keep and what goes between. The
// worker answers each keystroke with its document's whole Markdown; sending only the change spares
// the page from taking over megabytes of text it already has.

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
 * The worker's side: sends each document Markdown after the first as the change from the one before.
 * A document sent whole (`reset`) and a failure start again from a whole text.
 */
export function createDocumentTextSender() {
  let lastSent: string | null = null;
  return (request: ConversionRequest, reply: ConversionReply): ConversionReply => {
    if (request.op !== "blocksToMarkdown") return reply;
    const before = request.patch.reset ? null : lastSent;
    lastSent = reply.ok ? reply.result : null;
    if (!reply.ok || before === null) return reply;
    const change = changeBetween(before, reply.result);
    return { ...reply, result: change.middle, keep: [change.keepStart, change.keepEnd] };
  };
}

export const DOCUMENT_TEXT_OUT_OF_STEP = "The converted Markdown arrived out of step with the text before it.";

/** The page's side: rebuilds each document Markdown from the change and the text before. */
export function createDocumentTextReceiver() {
  let lastReceived: string | null = null;
  return {
    /** The whole Markdown of a reply to a document request; throws when the change cannot be applied. */
    receive(reply: ConversionReply & { ok: true }): string {
      if (!reply.keep) {
        lastReceived = reply.result;
      } else if (lastReceived === null) {
        throw new Error(DOCUMENT_TEXT_OUT_OF_STEP);
      } else {
        lastReceived = applyChange(lastReceived, {
          keepStart: reply.keep[0],
          keepEnd: reply.keep[1],
          middle: reply.result,
        });
      }
      return lastReceived;
    },
    forget(): void {
      lastReceived = null;
    },
  };
}
