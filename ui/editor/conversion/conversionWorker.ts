/// <reference lib="webworker" />
import { answerConversionRequest } from "./answerConversionRequest";
import { createBlockMirror } from "./blockMarkdown";
import type { ConversionRequest } from "./conversionProtocol";
import { topLevelBlocksOf, warmUpTexts } from "./warmUp";

// The text pipelines off the page's main thread. Requests are answered in the order they come; the
// block mirror is this worker's copy of the document being edited.

/** Starts answering the page's requests; everything the worker keeps lives in here. */
function startConversionWorker(scope: DedicatedWorkerGlobalScope): void {
  const mirror = createBlockMirror();

  // Until the first request, the worker runs the pipelines over warm-up texts, one short step at a
  // time, so the first file opened does not also pay for compiling and optimising them.
  const warmUps = warmUpTexts();
  let warming = true;
  function warmUpStep(): void {
    const text = warmUps.shift();
    if (!warming || text === undefined) return;
    // A copy of its own: the document's copy stays untouched.
    const scratch = createBlockMirror();
    const html = answerConversionRequest({ id: 0, op: "markdownToHtml", text, inParts: true }, scratch);
    if (html.ok) {
      answerConversionRequest({ id: 0, op: "htmlToMarkdown", text: html.result }, scratch);
      const insert = topLevelBlocksOf(html.result);
      answerConversionRequest(
        { id: 0, op: "blocksToMarkdown", patch: { reset: true, baseCount: 0, start: 0, deleteCount: 0, insert } },
        scratch,
      );
    }
    setTimeout(warmUpStep, 0);
  }
  // A request sent as the page starts (a file named on the command line) goes first.
  setTimeout(warmUpStep, 250);

  scope.addEventListener("message", (event: MessageEvent<ConversionRequest>) => {
    warming = false;
    const request = event.data;
    scope.postMessage(answerConversionRequest(request, mirror, (part) => scope.postMessage(part)));
  });
}

startConversionWorker(self as unknown as DedicatedWorkerGlobalScope);
