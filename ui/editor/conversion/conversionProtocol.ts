import { createBlockMirror, type BlockPatch } from "./blockMarkdown";
import { htmlToMarkdown } from "./htmlToMarkdown";
import { markdownToHtml } from "./markdownToHtml";

// The messages between the page and the conversion worker, and how a request is answered (the same
// code answers in the worker and, where there is no worker, in the page).

export type ConversionRequest =
  | { id: number; op: "markdownToHtml" | "htmlToMarkdown"; text: string }
  | { id: number; op: "blocksToMarkdown"; patch: BlockPatch };
export type ConversionReply = { id: number; ok: true; result: string } | { id: number; ok: false; message: string };

/** Answers one request; the block mirror is the runner's copy of the document. */
export function answerConversionRequest(request: ConversionRequest, mirror: ReturnType<typeof createBlockMirror>): ConversionReply {
  try {
    let result: string;
    if (request.op === "blocksToMarkdown") result = mirror.apply(request.patch);
    else if (request.op === "markdownToHtml") result = markdownToHtml(request.text);
    else result = htmlToMarkdown(request.text);
    return { id: request.id, ok: true, result };
  } catch (error) {
    if (request.op === "blocksToMarkdown") mirror.clear();
    return { id: request.id, ok: false, message: error instanceof Error ? error.message : String(error) };
  }
}

