import { createBlockMirror } from "./blockMarkdown";
import { answerConversionRequest } from "./answerConversionRequest";
import type { ConversionRequest, ConversionRunner } from "./conversionProtocol";

/** The pipelines on the calling thread, for tests and for pages that cannot start a worker. */
export function createLoadedInProcessRunner(): ConversionRunner {
  const mirror = createBlockMirror();
  let nextId = 0;
  const call = async (request: ConversionRequest, onPart?: (html: string) => void) => {
    const reply = answerConversionRequest(request, mirror, (part) => {
      if (part.ok) onPart?.(part.result);
    });
    if (!reply.ok) throw new Error(reply.message);
    return reply.result;
  };
  return {
    markdownToHtml: (text, onPart) =>
      call({ id: ++nextId, op: "markdownToHtml", text, inParts: onPart !== undefined }, onPart),
    htmlToMarkdown: (text) => call({ id: ++nextId, op: "htmlToMarkdown", text }),
    blocksToMarkdown: (patch) => call({ id: ++nextId, op: "blocksToMarkdown", patch }),
    primeBlocks: (blocks, fresh) => call({ id: ++nextId, op: "primeBlocks", blocks, fresh }).then(() => undefined),
  };
}
