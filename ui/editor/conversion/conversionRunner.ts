import { htmlToMarkdown } from "./htmlToMarkdown";
import { markdownToHtml } from "./markdownToHtml";

/** Where the text pipelines run: a worker in the page, in-process where there is none. */
export interface ConversionRunner {
  markdownToHtml(markdown: string): Promise<string>;
  htmlToMarkdown(editorHtml: string): Promise<string>;
}

export type ConversionRequest = { id: number; op: "markdownToHtml" | "htmlToMarkdown"; text: string };
export type ConversionReply = { id: number; ok: true; result: string } | { id: number; ok: false; message: string };

export function createInProcessRunner(): ConversionRunner {
  return {
    markdownToHtml: async (markdown) => markdownToHtml(markdown),
    htmlToMarkdown: async (editorHtml) => htmlToMarkdown(editorHtml),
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

  const call = (op: ConversionRequest["op"], text: string) =>
    new Promise<string>((resolve, reject) => {
      nextId += 1;
      pending.set(nextId, { resolve, reject });
      const request: ConversionRequest = { id: nextId, op, text };
      worker.postMessage(request);
    });

  return {
    markdownToHtml: (markdown) => call("markdownToHtml", markdown),
    htmlToMarkdown: (editorHtml) => call("htmlToMarkdown", editorHtml),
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
