/// <reference lib="webworker" />
import { createBlockMirror } from "./blockMarkdown";
import { answerConversionRequest, type ConversionRequest } from "./conversionProtocol";

// The text pipelines off the page's main thread. Requests are answered in the order they come; the
// block mirror is this worker's copy of the document being edited.
const scope = self as unknown as DedicatedWorkerGlobalScope;
const mirror = createBlockMirror();

scope.addEventListener("message", (event: MessageEvent<ConversionRequest>) => {
  scope.postMessage(answerConversionRequest(event.data, mirror));
});
