import { createBlockMirror, type BlockPatch } from "./blockMarkdown";
import { answerConversionRequest, type ConversionReply, type ConversionRequest } from "./conversionProtocol";

/** Where the text pipelines run: a worker in the page, in-process where there is none. */
export interface ConversionRunner {
  markdownToHtml(markdown: string): Promise<string>;
  htmlToMarkdown(editorHtml: string): Promise<string>;
  /** Updates the runner's copy of the document's blocks and returns its canonical Markdown. */
  blocksToMarkdown(patch: BlockPatch): Promise<string>;
}

export function createInProcessRunner(): ConversionRunner {
  const mirror = createBlockMirror();
  let nextId = 0;
  const call = async (request: ConversionRequest) => {
    const reply = answerConversionRequest(request, mirror);
    if (!reply.ok) throw new Error(reply.message);
    return reply.result;
  };
  return {
    markdownToHtml: (text) => call({ id: ++nextId, op: "markdownToHtml", text }),
    htmlToMarkdown: (text) => call({ id: ++nextId, op: "htmlToMarkdown", text }),
    blocksToMarkdown: (patch) => call({ id: ++nextId, op: "blocksToMarkdown", patch }),
  };
}

export function createWorkerRunner(worker: Worker): ConversionRunner {
  let nextId = 0;
  const pending = new Map<number, { resolve: (text: string) => void; reject: (error: Error) => void }>();

  worker.addEventListener("message", (event: MessageEvent<ConversionReply>) => {
    const reply = event.data;
    const waiter = pending.get(reply.id);
    if (!waiter) return;
    pending.delete(reply.id);
    if (reply.ok) waiter.resolve(reply.result);
    else waiter.reject(new Error(reply.message));
  });
  // A worker that dies takes its requests with it; report them as failed rather than hang.
  worker.addEventListener("error", (event) => {
    const error = new Error(event.message || "The Markdown conversion stopped unexpectedly.");
    for (const waiter of pending.values()) waiter.reject(error);
    pending.clear();
  });

  const call = (request: ConversionRequest) =>
    new Promise<string>((resolve, reject) => {
      pending.set(request.id, { resolve, reject });
      worker.postMessage(request);
    });

  return {
    markdownToHtml: (text) => call({ id: ++nextId, op: "markdownToHtml", text }),
    htmlToMarkdown: (text) => call({ id: ++nextId, op: "htmlToMarkdown", text }),
    blocksToMarkdown: (patch) => call({ id: ++nextId, op: "blocksToMarkdown", patch }),
  };
}

/** The page's runner: the conversion worker when the page can start one. */
export function createDefaultRunner(): ConversionRunner {
  if (typeof Worker === "undefined") return createInProcessRunner();
  try {
    const worker = new Worker(new URL("./conversionWorker.ts", import.meta.url), { type: "module" });
    return createWorkerRunner(worker);
  } catch {
    return createInProcessRunner();
  }
}
