/// <reference lib="webworker" />
import type { ConversionReply, ConversionRequest } from "./conversionRunner";
import { htmlToMarkdown } from "./htmlToMarkdown";
import { markdownToHtml } from "./markdownToHtml";

// The text pipelines off the page's main thread. Requests are answered in the order they come.
const scope = self as unknown as DedicatedWorkerGlobalScope;

scope.addEventListener("message", (event: MessageEvent<ConversionRequest>) => {
  const { id, op, text } = event.data;
  let reply: ConversionReply;
  try {
    const result = op === "markdownToHtml" ? markdownToHtml(text) : htmlToMarkdown(text);
    reply = { id, ok: true, result };
  } catch (error) {
    reply = { id, ok: false, message: error instanceof Error ? error.message : String(error) };
  }
  scope.postMessage(reply);
});
