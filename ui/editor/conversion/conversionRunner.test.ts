import { afterEach, describe, expect, it, vi } from "vitest";
import { createBlockMirror } from "./blockMarkdown";
import { answerConversionRequest } from "./answerConversionRequest";
import type { ConversionReply, ConversionRequest, WorkerHandOver } from "./conversionProtocol";
import { CONVERSION_TIMEOUT_MESSAGE, createWorkerRunner } from "./conversionRunner";
import { startConversionWorker } from "./conversionWorkerScope";
import { markdownToHtml } from "./markdownToHtml";

// A stand-in for the worker: answers with the real conversion when told to, or never.
class FakeWorker {
  static started: FakeWorker[] = [];
  terminated = false;
  received: ConversionRequest[] = [];
  private listeners: ((event: MessageEvent<ConversionReply>) => void)[] = [];
  sent: ConversionReply[] = [];
  private mirror = createBlockMirror();
  constructor() {
    FakeWorker.started.push(this);
  }
  addEventListener(type: string, listener: (event: MessageEvent<ConversionReply>) => void) {
    if (type === "message") this.listeners.push(listener);
  }
  postMessage(request: ConversionRequest) {
    this.received.push(request);
  }
  terminate() {
    this.terminated = true;
  }
  /** Answers the oldest request not yet answered. */
  answerNext() {
    const request = this.received.shift()!;
    const send = (reply: ConversionReply) => {
      this.sent.push(reply);
      for (const listener of this.listeners) listener({ data: reply } as MessageEvent<ConversionReply>);
    };
    send(answerConversionRequest(request, this.mirror, send));
  }
}

const startFake = () => new FakeWorker() as unknown as Worker;

// The real worker's code on this thread: messages cross as structured clones, in later tasks.
class ScopedWorker {
  static started: ScopedWorker[] = [];
  closed = false;
  /** Called after each message the page posts, before the worker gets it. */
  static afterPost: (message: unknown) => void = () => {};
  private toPage: ((event: MessageEvent<ConversionReply>) => void)[] = [];
  private toWorker: ((event: MessageEvent<ConversionRequest | WorkerHandOver>) => void) | null = null;
  constructor() {
    ScopedWorker.started.push(this);
    startConversionWorker({
      addEventListener: (_type, listener) => (this.toWorker = listener),
      postMessage: (reply) => {
        const data = structuredClone(reply);
        setTimeout(() => this.toPage.forEach((listener) => listener({ data } as MessageEvent<ConversionReply>)));
      },
      close: () => (this.closed = true),
    });
  }
  addEventListener(type: string, listener: (event: MessageEvent<ConversionReply>) => void) {
    if (type === "message") this.toPage.push(listener);
  }
  postMessage(message: ConversionRequest | WorkerHandOver, ports: MessagePort[] = []) {
    const data = structuredClone(message);
    setTimeout(() => {
      if (!this.closed) this.toWorker?.({ data, ports } as unknown as MessageEvent<ConversionRequest>);
    });
    ScopedWorker.afterPost(message);
  }
  terminate() {
    this.closed = true;
  }
}

const startScoped = () => new ScopedWorker() as unknown as Worker;

afterEach(() => {
  FakeWorker.started = [];
  ScopedWorker.started = [];
  ScopedWorker.afterPost = () => {};
  vi.useRealTimers();
});

describe("worker runner", () => {
  it("matches replies to requests", async () => {
    const runner = createWorkerRunner(startFake);
    const first = runner.markdownToHtml("*a*");
    const second = runner.htmlToMarkdown("<p>b</p>");
    const worker = FakeWorker.started[0];
    worker.answerNext();
    worker.answerNext();
    expect(await first).toBe("<p><em>a</em></p>");
    expect(await second).toBe("b\n");
  });

  it("starts its worker when asked to get ready, and only once", async () => {
    const runner = createWorkerRunner(startFake);
    expect(FakeWorker.started).toHaveLength(0);
    runner.prepare?.();
    runner.prepare?.();
    expect(FakeWorker.started).toHaveLength(1);
    const html = runner.markdownToHtml("*a*");
    FakeWorker.started[0].answerNext();
    expect(await html).toBe("<p><em>a</em></p>");
    expect(FakeWorker.started).toHaveLength(1);
  });

  it("takes a document's Markdown after the first as a change from the text before", async () => {
    const runner = createWorkerRunner(startFake);
    const p = (t: string) => `<p>${t}</p>`;
    const first = runner.blocksToMarkdown({
      reset: true,
      baseCount: 0,
      start: 0,
      deleteCount: 0,
      insert: [p("one"), p("two"), p("three")],
    });
    const second = runner.blocksToMarkdown({
      reset: false,
      baseCount: 3,
      start: 1,
      deleteCount: 1,
      insert: [p("twenty")],
    });
    const fake = FakeWorker.started[0];
    fake.answerNext();
    fake.answerNext();
    expect(await first).toBe("one\n\ntwo\n\nthree\n");
    expect(await second).toBe("one\n\ntwenty\n\nthree\n");
    expect(fake.sent[1]).toMatchObject({ ok: true, result: "enty", keep: [7, 8] });
    // A failed edit starts again from a whole text.
    const outOfStep = runner.blocksToMarkdown({ reset: false, baseCount: 9, start: 0, deleteCount: 0, insert: [] });
    const again = runner.blocksToMarkdown({ reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: [p("new")] });
    fake.answerNext();
    fake.answerNext();
    await expect(outOfStep).rejects.toThrow();
    expect(await again).toBe("new\n");
    expect(fake.sent[3]).not.toHaveProperty("keep");
  });

  it("hands HTML out in parts as it is written, and fails the request when reading a part fails", async () => {
    const runner = createWorkerRunner(startFake);
    const markdown = Array.from({ length: 450 }, (_, i) => `para ${i}`).join("\n\n");
    const parts: string[] = [];
    const whole = runner.markdownToHtml(markdown, (html) => parts.push(html));
    FakeWorker.started[0].answerNext();
    const rest = await whole;
    // Parts of 25, 50, 100 and 200 blocks, the last 75 in the answer.
    expect(parts).toHaveLength(4);
    expect([...parts, rest].join("\n")).toBe(markdownToHtml(markdown));

    const failing = runner.markdownToHtml(markdown, () => {
      throw new Error("unreadable part");
    });
    const next = runner.htmlToMarkdown("<p>c</p>");
    FakeWorker.started[0].answerNext();
    FakeWorker.started[0].answerNext();
    await expect(failing).rejects.toThrow("unreadable part");
    expect(await next).toBe("c\n");
  });

  it("stops a stuck conversion with an error, replaces the worker and keeps working", async () => {
    vi.useFakeTimers();
    const runner = createWorkerRunner(startFake, () => 1000);
    const stuck = runner.markdownToHtml("- ".repeat(5000));
    const alsoWaiting = runner.htmlToMarkdown("<p>x</p>");
    vi.advanceTimersByTime(1001);
    await expect(stuck).rejects.toThrow(CONVERSION_TIMEOUT_MESSAGE);
    await expect(alsoWaiting).rejects.toThrow(CONVERSION_TIMEOUT_MESSAGE);
    expect(FakeWorker.started[0].terminated).toBe(true);

    const later = runner.htmlToMarkdown("<p>y</p>");
    expect(FakeWorker.started).toHaveLength(2);
    FakeWorker.started[1].answerNext();
    expect(await later).toBe("y\n");
  });

  it("once idle after much text, hands its copies to a fresh worker, which answers the next edits from them", async () => {
    const runner = createWorkerRunner(startScoped, undefined, { afterChars: 30, idleMs: 20 });
    const p = (t: string) => `<p>${t}</p>`;
    const idle = () => new Promise((resolve) => setTimeout(resolve, 60));
    // Little text: the worker stays.
    expect(
      await runner.blocksToMarkdown({ reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: [p("a")] }),
    ).toBe("a\n");
    await idle();
    expect(ScopedWorker.started).toHaveLength(1);

    const blocks = [p("one"), p("two"), p("three"), p("four")];
    expect(await runner.blocksToMarkdown({ reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: blocks })).toBe(
      "one\n\ntwo\n\nthree\n\nfour\n",
    );
    // An edit sent as the new worker starts waits for the copies.
    let edited: Promise<string> | null = null;
    ScopedWorker.afterPost = (message) => {
      if ((message as WorkerHandOver).op !== "takeOver") return;
      edited = runner.blocksToMarkdown({ reset: false, baseCount: 4, start: 1, deleteCount: 1, insert: [p("twenty")] });
    };
    await vi.waitFor(() => expect(edited).not.toBeNull());
    expect(await edited).toBe("one\n\ntwenty\n\nthree\n\nfour\n");
    expect(ScopedWorker.started).toHaveLength(2);
    expect(ScopedWorker.started[0].closed).toBe(true);
    expect(await runner.blocksToMarkdown({ reset: false, baseCount: 4, start: 3, deleteCount: 1, insert: [] })).toBe(
      "one\n\ntwenty\n\nthree\n",
    );
  });

  it("gives each request its own time limit, counted from when it starts running", async () => {
    vi.useFakeTimers();
    const runner = createWorkerRunner(startFake, () => 1000);
    const first = runner.htmlToMarkdown("<p>a</p>");
    const second = runner.htmlToMarkdown("<p>b</p>");
    vi.advanceTimersByTime(900);
    FakeWorker.started[0].answerNext();
    vi.advanceTimersByTime(900);
    FakeWorker.started[0].answerNext();
    expect(await first).toBe("a\n");
    expect(await second).toBe("b\n");
  });
});
