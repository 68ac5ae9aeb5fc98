import { createBlockMirror } from "./blockMarkdown";
import { answerConversionRequest } from "./answerConversionRequest";
import type { ConversionRequest, ConversionRunner } from "./conversionProtocol";
import type { LossyContent } from "./lossyContent";
import { createDocumentTextReceiver } from "./textChange";

/** The pipelines on the calling thread, for tests and for pages that cannot start a worker. */
export function createLoadedInProcessRunner(): ConversionRunner {
  const mirror = createBlockMirror();
  // A document's Markdown after the first comes as a change, as from the worker.
  const documentText = createDocumentTextReceiver();
  let nextId = 0;
  const call = async (
    request: ConversionRequest,
    onPart?: (html: string) => void,
    onLossyContent?: (found: LossyContent) => void,
  ) => {
    const reply = answerConversionRequest(request, mirror, (part) => {
      if (part.ok) onPart?.(part.result);
    });
    if (!reply.ok) {
      if (request.op === "blocksToMarkdown") documentText.forget();
      throw new Error(reply.message);
    }
    if (reply.lossy) onLossyContent?.(reply.lossy);
    return request.op === "blocksToMarkdown" ? documentText.receive(reply, request.patch.copy) : reply.result;
  };
  return {
    markdownToHtml: (text, onPart, onLossyContent) =>
      call({ id: ++nextId, op: "markdownToHtml", text, inParts: onPart !== undefined }, onPart, onLossyContent),
    htmlToMarkdown: (text) => call({ id: ++nextId, op: "htmlToMarkdown", text }),
    blocksToMarkdown: (patch) => call({ id: ++nextId, op: "blocksToMarkdown", patch }),
    primeBlocks: (blocks, session) => call({ id: ++nextId, op: "primeBlocks", blocks, session }).then(() => undefined),
  };
}
