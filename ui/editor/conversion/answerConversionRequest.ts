// How a request to the text pipelines is answered: the same code answers in the worker and, where
// there is no worker, in the page.
import type { createBlockMirror } from "./blockMarkdown";
import type { ConversionReply, ConversionRequest } from "./conversionProtocol";
import { htmlToMarkdown } from "./htmlToMarkdown";
import { createLossyCounter } from "./lossyContent";
import { markdownToHtml, markdownToHtmlInParts } from "./markdownToHtml";

/** The error of a text nested deeper than the pipelines' recursion reaches. */
export const NESTED_TOO_DEEP_MESSAGE =
  "The text nests quotes or lists too deeply to be converted (thousands of levels on one line).";

/** The error a request failed with, as a sentence the page can show. */
function failureMessage(error: unknown): string {
  if (error instanceof RangeError && /call stack/i.test(error.message)) return NESTED_TOO_DEEP_MESSAGE;
  return error instanceof Error ? error.message : String(error);
}

/**
 * Answers one request; the block mirror is the runner's copy of the document. A request for HTML in
 * parts sends all but the last part through `sendPart` before the answer is returned. An answer of
 * HTML carries what of the Markdown the formatted editor loses. A document's Markdown after the first
 * comes as the change from the one before (`keep`).
 */
export function answerConversionRequest(
  request: ConversionRequest,
  mirror: ReturnType<typeof createBlockMirror>,
  sendPart: (reply: ConversionReply) => void = () => {},
): ConversionReply {
  try {
    let result: string;
    if (request.op === "blocksToMarkdown") {
      const answer = mirror.apply(request.patch);
      if ("whole" in answer) return { id: request.id, ok: true, result: answer.whole };
      const { keepStart, keepEnd, middle } = answer.change;
      return { id: request.id, ok: true, result: middle, keep: [keepStart, keepEnd] };
    } else if (request.op === "primeBlocks") {
      mirror.prime(request.blocks, request.session);
      result = "";
    } else if (request.op === "htmlToMarkdown") result = htmlToMarkdown(request.text);
    else {
      const lossy = createLossyCounter();
      result = request.inParts
        ? markdownToHtmlInParts(
            request.text,
            (html) => sendPart({ id: request.id, ok: true, result: html, part: true }),
            lossy,
          )
        : markdownToHtml(request.text, lossy);
      return { id: request.id, ok: true, result, lossy: lossy.result() };
    }
    return { id: request.id, ok: true, result };
  } catch (error) {
    if (request.op === "blocksToMarkdown") mirror.clear();
    return { id: request.id, ok: false, message: failureMessage(error) };
  }
}
