/// <reference lib="webworker" />
import { createBlockMirror } from "./blockMarkdown";
import { answerConversionRequest, type ConversionRequest } from "./conversionProtocol";
import { createDocumentTextSender } from "./textChange";

// The text pipelines off the page's main thread. Requests are answered in the order they come; the
// block mirror is this worker's copy of the document being edited.
const scope = self as unknown as DedicatedWorkerGlobalScope;
const mirror = createBlockMirror();
const asChange = createDocumentTextSender();

// Runs both pipelines once on a small text while the page starts, so the first file opened does not
// also pay for compiling them.
answerConversionRequest({ id: 0, op: "markdownToHtml", text: "# a\n\n- *b* [c](d)\n\n| e |\n| - |\n| f |\n" }, createBlockMirror());
answerConversionRequest({ id: 0, op: "htmlToMarkdown", text: "<h1>a</h1><ul><li><p><em>b</em></p></li></ul>" }, createBlockMirror());

scope.addEventListener("message", (event: MessageEvent<ConversionRequest>) => {
  const request = event.data;
  scope.postMessage(asChange(request, answerConversionRequest(request, mirror, (part) => scope.postMessage(part))));
});
