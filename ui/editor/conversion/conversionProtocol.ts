import { createBlockMirror, type BlockPatch } from "./blockMarkdown";
import { htmlToMarkdown } from "./htmlToMarkdown";
import { markdownToHtml, markdownToHtmlInParts } from "./markdownToHtml";

// The messages between the page and the conversion worker, and how a request is answered (the same
// code answers in the worker and, where there is no worker, in the page).

export type ConversionRequest =
  | { id: number; op: "markdownToHtml"; text: string; inParts?: boolean }
  | { id: number; op: "htmlToMarkdown"; text: string }
  | { id: number; op: "blocksToMarkdown"; patch: BlockPatch };
/**
 * A reply marked `part` carries a piece of the answer; more replies to the same request follow. A
 * reply with `keep` carries the document's Markdown as a change from the one the worker sent before:
 * `result` replaces all but the kept characters at the start and at the end.
 */
export type ConversionReply =
  | { id: number; ok: true; result: string; part?: true; keep?: [number, number] }
  | { id: number; ok: false; message: string };

/**
 * Answers one request; the block mirror is the runner's copy of the document. A request for HTML in
 * parts sends all but the last part through `sendPart` before the answer is returned.
 */
export function answerConversionRequest(
  request: ConversionRequest,
  mirror: ReturnType<typeof createBlockMirror>,
  sendPart: (reply: ConversionReply) => void = () => {},
): ConversionReply {
  try {
    let result: string;
    if (request.op === "blocksToMarkdown") result = mirror.apply(request.patch);
    else if (request.op === "htmlToMarkdown") result = htmlToMarkdown(request.text);
    else if (request.inParts)
      result = markdownToHtmlInParts(request.text, (html) =>
        sendPart({ id: request.id, ok: true, result: html, part: true }),
      );
    else result = markdownToHtml(request.text);
    return { id: request.id, ok: true, result };
  } catch (error) {
    if (request.op === "blocksToMarkdown") mirror.clear();
    return { id: request.id, ok: false, message: error instanceof Error ? error.message : String(error) };
  }
}
