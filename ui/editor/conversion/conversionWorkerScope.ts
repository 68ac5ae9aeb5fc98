import { answerConversionRequest } from "./answerConversionRequest";
import { createBlockMirror, type MirrorState } from "./blockMarkdown";
import type { ConversionReply, ConversionRequest, WorkerHandOver } from "./conversionProtocol";
import { topLevelBlocksOf, warmUpTexts } from "./warmUp";

// The text pipelines off the page's main thread. Requests are answered in the order they come; the
// block mirror is this worker's copy of the document being edited.

/** What the worker uses of its global scope. */
export interface WorkerScope {
  addEventListener(type: "message", listener: (event: MessageEvent<ConversionRequest | WorkerHandOver>) => void): void;
  postMessage(message: ConversionReply): void;
  close(): void;
}

/** Starts answering the page's requests; everything the worker keeps lives in here. */
export function startConversionWorker(scope: WorkerScope): void {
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

  const answer = (request: ConversionRequest) =>
    scope.postMessage(answerConversionRequest(request, mirror, (part) => scope.postMessage(part)));
  // Requests that came while this worker waits for the copies of the worker it replaces.
  let waiting: ConversionRequest[] | null = null;

  scope.addEventListener("message", (event) => {
    const message = event.data;
    if (message.op === "handOver") {
      event.ports[0].postMessage(mirror.state());
      scope.close();
      return;
    }
    if (message.op === "takeOver") {
      // Its engine would keep what warming up leaves behind beside the copies (~40 MB with a 10 MB
      // document's), and opening another file showed no slower without it.
      warming = false;
      const queued: ConversionRequest[] = [];
      waiting = queued;
      const port = event.ports[0];
      port.onmessage = (handed: MessageEvent<MirrorState>) => {
        port.close();
        try {
          mirror.restore(handed.data);
        } catch {
          // Without the copies, the page's next edit is refused as out of step and sent whole.
          mirror.clear();
        }
        waiting = null;
        for (const request of queued) answer(request);
      };
      return;
    }
    warming = false;
    if (waiting) waiting.push(message);
    else answer(message);
  });
}
