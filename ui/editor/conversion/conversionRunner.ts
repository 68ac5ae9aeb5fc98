import type { ConversionReply, ConversionRequest, ConversionRunner, WorkerHandOver } from "./conversionProtocol";
import type { LossyContent } from "./lossyContent";
import { createDocumentTextReceiver } from "./textChange";

/**
 * Runs the pipelines on the calling thread. The pipelines load on first use, so a page that uses the
 * worker never carries them in its own bundle.
 */
export function createInProcessRunner(): ConversionRunner {
  let loaded: Promise<ConversionRunner> | null = null;
  const runner = () => (loaded ??= import("./inProcessRunner").then((module) => module.createLoadedInProcessRunner()));
  return {
    markdownToHtml: async (text, onPart, onLossyContent) =>
      (await runner()).markdownToHtml(text, onPart, onLossyContent),
    htmlToMarkdown: async (text) => (await runner()).htmlToMarkdown(text),
    blocksToMarkdown: async (patch) => (await runner()).blocksToMarkdown(patch),
    primeBlocks: async (blocks, session) => (await runner()).primeBlocks?.(blocks, session),
  };
}

/** How many characters of text or HTML a request hands the runner. */
function charsOf(request: ConversionRequest): number {
  const blocks =
    request.op === "blocksToMarkdown" ? request.patch.insert : request.op === "primeBlocks" ? request.blocks : [];
  return "text" in request ? request.text.length : blocks.reduce((n, b) => n + b.length, 0);
}

/** How long one request may take before the worker is taken to be stuck: grows with the text. */
export function conversionTimeLimitMs(request: ConversionRequest): number {
  return 20_000 + (charsOf(request) / 1_000_000) * 20_000;
}

/**
 * When a worker is replaced by a fresh one that takes over its copies: once it has been idle this long
 * after it was handed this many characters since it started.
 */
export interface WorkerRenewal {
  afterChars: number;
  idleMs: number;
}

const DEFAULT_RENEWAL: WorkerRenewal = { afterChars: 1_000_000, idleMs: 1000 };

/** The error of a request that ran past its time limit. */
export const CONVERSION_TIMEOUT_MESSAGE =
  "The Markdown conversion took too long and was stopped. The text may nest lists or quotes too deeply.";

/**
 * Runs the pipelines in a worker, answering requests in order. A request that runs past its time
 * limit (a text the parser handles very slowly) fails with an error and the worker is replaced, so
 * the page never waits forever; the new worker starts without a copy of the document.
 *
 * A worker that has converted much text (a large file opened) keeps the memory it used for it while
 * it is idle: its script engine collects its heap only as it allocates more. Once such a worker has
 * been idle for a while, a fresh worker takes over its copies of the documents and the old one ends,
 * which gives that memory back (~75 MB after opening 10 MB).
 */
export function createWorkerRunner(
  startWorker: () => Worker,
  timeLimitMs = conversionTimeLimitMs,
  renewal: WorkerRenewal = DEFAULT_RENEWAL,
): ConversionRunner {
  let nextId = 0;
  let worker: Worker | null = null;
  const pending = new Map<
    number,
    {
      request: ConversionRequest;
      resolve: (text: string) => void;
      reject: (error: Error) => void;
      onPart?: (html: string) => void;
      onLossyContent?: (found: LossyContent) => void;
    }
  >();
  let watchdog: ReturnType<typeof setTimeout> | null = null;
  // The characters handed to the current worker, and the wait for it to be idle long enough to be renewed.
  let handedChars = 0;
  let renewalTimer: ReturnType<typeof setTimeout> | null = null;
  // The worker sends a document's Markdown as the change from the text it sent before.
  const documentText = createDocumentTextReceiver();

  const failAll = (error: Error) => {
    for (const waiter of pending.values()) waiter.reject(error);
    pending.clear();
  };

  const replaceWorker = (error: Error) => {
    worker?.terminate();
    worker = null;
    handedChars = 0;
    documentText.forget();
    failAll(error);
    armWatchdog();
  };

  // Watches the oldest unanswered request, which is the one the worker is running.
  function armWatchdog() {
    if (watchdog !== null) clearTimeout(watchdog);
    watchdog = null;
    const oldest = pending.values().next();
    if (oldest.done) return;
    watchdog = setTimeout(
      () => replaceWorker(new Error(CONVERSION_TIMEOUT_MESSAGE)),
      timeLimitMs(oldest.value.request),
    );
  }

  const ensureWorker = (): Worker => {
    if (worker) return worker;
    const started = startWorker();
    started.addEventListener("message", (event: MessageEvent<ConversionReply>) => {
      if (started !== worker) return;
      const reply = event.data;
      const waiter = pending.get(reply.id);
      if (!waiter) return;
      const isDocumentText = waiter.request.op === "blocksToMarkdown";
      try {
        if (!reply.ok) throw new Error(reply.message);
        if (reply.part) {
          waiter.onPart?.(reply.result);
          return;
        }
        pending.delete(reply.id);
        armWatchdog();
        scheduleRenewal();
        const { request } = waiter;
        if (reply.lossy) waiter.onLossyContent?.(reply.lossy);
        waiter.resolve(
          request.op === "blocksToMarkdown" ? documentText.receive(reply, request.patch.copy) : reply.result,
        );
      } catch (error) {
        // A failed reply, or a part or change that could not be taken: the request fails, and any
        // later parts of it are dropped.
        if (pending.delete(reply.id)) {
          armWatchdog();
          scheduleRenewal();
        }
        if (isDocumentText) documentText.forget();
        waiter.reject(error instanceof Error ? error : new Error(String(error)));
      }
    });
    // A worker that dies takes its requests with it; report them as failed rather than hang.
    started.addEventListener("error", (event) => {
      if (started !== worker) return;
      replaceWorker(new Error(event.message || "The Markdown conversion stopped unexpectedly."));
    });
    worker = started;
    return started;
  };

  // The old worker sends its copies straight to the new one: the page's thread never holds them.
  function renewWorker() {
    renewalTimer = null;
    const old = worker;
    if (old === null || pending.size > 0) return;
    const channel = new MessageChannel();
    old.postMessage({ op: "handOver" } satisfies WorkerHandOver, [channel.port1]);
    worker = null;
    handedChars = 0;
    ensureWorker().postMessage({ op: "takeOver" } satisfies WorkerHandOver, [channel.port2]);
  }

  function cancelRenewal() {
    if (renewalTimer !== null) clearTimeout(renewalTimer);
    renewalTimer = null;
  }

  function scheduleRenewal() {
    cancelRenewal();
    if (pending.size === 0 && handedChars >= renewal.afterChars) {
      renewalTimer = setTimeout(renewWorker, renewal.idleMs);
    }
  }

  const call = (
    request: ConversionRequest,
    onPart?: (html: string) => void,
    onLossyContent?: (found: LossyContent) => void,
  ) =>
    new Promise<string>((resolve, reject) => {
      const target = ensureWorker();
      handedChars += charsOf(request);
      cancelRenewal();
      pending.set(request.id, { request, resolve, reject, onPart, onLossyContent });
      if (pending.size === 1) armWatchdog();
      target.postMessage(request);
    });

  return {
    markdownToHtml: (text, onPart, onLossyContent) =>
      call({ id: ++nextId, op: "markdownToHtml", text, inParts: onPart !== undefined }, onPart, onLossyContent),
    htmlToMarkdown: (text) => call({ id: ++nextId, op: "htmlToMarkdown", text }),
    blocksToMarkdown: (patch) => call({ id: ++nextId, op: "blocksToMarkdown", patch }),
    primeBlocks: (blocks, session) => call({ id: ++nextId, op: "primeBlocks", blocks, session }).then(() => undefined),
    prepare: () => {
      ensureWorker();
    },
    utf8SizeOf: (markdown) => documentText.utf8SizeOf(markdown),
  };
}

/** The page's runner: the conversion worker when the page can start one. */
export function createDefaultRunner(): ConversionRunner {
  if (typeof Worker === "undefined") return createInProcessRunner();
  return createWorkerRunner(() => new Worker(new URL("./conversionWorker.ts", import.meta.url), { type: "module" }));
}
