import { afterEach, describe, expect, it, onTestFinished, vi } from "vitest";
import {
  COMMAND_TIME_LIMIT_MS,
  createHostTransport,
  createPageTransport,
  HOST_EVENT,
  HOST_MARKER,
  REQUEST_EVENT,
  RESPONSE_EVENT,
} from "./bridge";
import { createHostBridge } from "./hostBridge";

// Plays the host's relay: answers each request event with the given function.
function fakeRelay(answer: (request: { id: number; cmd: string; args: Record<string, unknown> }) => object) {
  const onRequest = (event: Event) => {
    const request = JSON.parse((event as CustomEvent<string>).detail);
    const reply = { id: request.id, ...answer(request) };
    queueMicrotask(() => document.dispatchEvent(new CustomEvent(RESPONSE_EVENT, { detail: JSON.stringify(reply) })));
  };
  document.addEventListener(REQUEST_EVENT, onRequest);
  return () => document.removeEventListener(REQUEST_EVENT, onRequest);
}

const hostEvent = (event: string, payload: unknown) =>
  document.dispatchEvent(new CustomEvent(HOST_EVENT, { detail: JSON.stringify({ event, payload }) }));

describe("the host transport", () => {
  let stopRelay: () => void = () => undefined;
  afterEach(() => {
    stopRelay();
  });

  it("resolves with the result and rejects with the host's bare error string", async () => {
    stopRelay = fakeRelay(({ cmd, args }) =>
      cmd === "read_text_file" && args.path === "/notes.md"
        ? { ok: true, value: "# notes\n" }
        : { ok: false, error: "No such file or directory (os error 2)" },
    );
    const host = createHostBridge(createHostTransport());
    await expect(host.readTextFile("/notes.md")).resolves.toBe("# notes\n");
    await expect(host.readTextFile("/missing.md")).rejects.toBe("No such file or directory (os error 2)");
  });

  it("sends the arguments named as the host expects, with a missing name as null", async () => {
    const seen: unknown[] = [];
    stopRelay = fakeRelay(({ cmd, args }) => {
      seen.push({ cmd, args });
      return { ok: true, value: "/b/a.md" };
    });
    await createHostBridge(createHostTransport()).relocateMarkdownDocument("/a/a.md", "/b");
    expect(seen).toEqual([
      { cmd: "relocate_markdown_document", args: { source: "/a/a.md", folder: "/b", name: null } },
    ]);
  });

  it("matches answers to requests when they come back in another order", async () => {
    const held: Array<() => void> = [];
    const onRequest = (event: Event) => {
      const request = JSON.parse((event as CustomEvent<string>).detail);
      held.push(() =>
        document.dispatchEvent(
          new CustomEvent(RESPONSE_EVENT, {
            detail: JSON.stringify({ id: request.id, ok: true, value: request.args.path }),
          }),
        ),
      );
    };
    document.addEventListener(REQUEST_EVENT, onRequest);
    stopRelay = () => document.removeEventListener(REQUEST_EVENT, onRequest);
    const host = createHostBridge(createHostTransport());
    const first = host.readTextFile("/first");
    const second = host.readTextFile("/second");
    held[1]();
    held[0]();
    await expect(Promise.all([first, second])).resolves.toEqual(["/first", "/second"]);
  });

  it("destroys the window after a close request unless a handler prevents it", async () => {
    const commands: string[] = [];
    stopRelay = fakeRelay(({ cmd }) => {
      commands.push(cmd);
      return { ok: true, value: null };
    });
    const host = createHostBridge(createHostTransport());
    let prevent = true;
    const handled: Promise<void>[] = [];
    const stop = host.onWindowCloseRequested((event) => {
      if (prevent) event.preventDefault();
      const done = Promise.resolve();
      handled.push(done);
      return done;
    });
    expect(commands).toEqual(["window|listen_close_requests"]);
    hostEvent("close-requested", {});
    // The bridge decides once the handler's promise settles; the test's await comes after that.
    await handled[0];
    expect(commands).not.toContain("window|destroy");
    prevent = false;
    hostEvent("close-requested", {});
    await handled[1];
    expect(commands).toContain("window|destroy");
    stop();
    expect(commands.at(-1)).toBe("window|listen_close_requests");
  });
});

describe("the host transport's safeguards", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  // A relay that keeps every request and answers only when the test says so.
  function heldRelay() {
    const requests: { id: number; cmd: string; args: Record<string, unknown> }[] = [];
    const onRequest = (event: Event) => requests.push(JSON.parse((event as CustomEvent<string>).detail));
    document.addEventListener(REQUEST_EVENT, onRequest);
    const answer = (index: number, value: unknown) =>
      document.dispatchEvent(
        new CustomEvent(RESPONSE_EVENT, { detail: JSON.stringify({ id: requests[index].id, ok: true, value }) }),
      );
    return { requests, answer, stop: () => document.removeEventListener(REQUEST_EVENT, onRequest) };
  }

  it("fails a command the host never answers with a sentence naming it, and drops the late answer", async () => {
    vi.useFakeTimers();
    const relay = heldRelay();
    try {
      const host = createHostBridge(createHostTransport());
      const saving = host.saveTextFile("/a.md", "text");
      const outcome = saving.then(
        () => "resolved",
        (error: unknown) => error,
      );
      await vi.advanceTimersByTimeAsync(COMMAND_TIME_LIMIT_MS - 1);
      await vi.advanceTimersByTimeAsync(1);
      await expect(outcome).resolves.toBe(
        "The command save_text_file got no answer from the vellux host within 60 seconds.",
      );
      relay.answer(0, null);
      // Later commands are answered as usual.
      const reading = host.readTextFile("/a.md");
      relay.answer(1, "text");
      await expect(reading).resolves.toBe("text");
    } finally {
      relay.stop();
    }
  });

  it("waits as long as the user keeps a dialog open", async () => {
    vi.useFakeTimers();
    const relay = heldRelay();
    try {
      const host = createHostBridge(createHostTransport());
      const choosing = host.chooseSaveFilePath();
      let settled = false;
      void choosing.finally(() => {
        settled = true;
      });
      await vi.advanceTimersByTimeAsync(60 * 60_000);
      expect(settled).toBe(false);
      relay.answer(0, "/chosen.md");
      await expect(choosing).resolves.toBe("/chosen.md");
    } finally {
      relay.stop();
    }
  });

  it.each([
    ["a lone high surrogate", "a\uD83Db", "a\uFFFDb"],
    ["a lone low surrogate at the end", "ab\uDE00", "ab\uFFFD"],
    ["a pair in the wrong order", "\uDE00\uD83D", "\uFFFD\uFFFD"],
    ["two high surrogates before a low one", "\uD83D\uD83D\uDE00", "\uFFFD\uD83D\uDE00"],
    ["a well-formed pair", "smile \uD83D\uDE00", "smile \uD83D\uDE00"],
  ])("sends %s in a string the host can read", async (_name, text, sent) => {
    const seen: unknown[] = [];
    stopRelayAfter(
      fakeRelay(({ args }) => {
        seen.push(args);
        return { ok: true, value: null };
      }),
    );
    const transport = createHostTransport();
    await transport.invoke("save_text_file", { path: `/${text}.md`, content: text, nested: [{ text }] });
    expect(seen).toEqual([{ path: `/${sent}.md`, content: sent, nested: [{ text: sent }] }]);
  });
});

// Stops a relay when the running test finishes.
function stopRelayAfter(stop: () => void) {
  onTestFinished(stop);
}

describe("the page's transport", () => {
  afterEach(() => {
    delete (window as unknown as Record<string, unknown>)[HOST_MARKER];
  });

  it("outside the host fails every command with one sentence and delivers no events", async () => {
    const transport = createPageTransport();
    await expect(transport.invoke("read_text_file", { path: "/a.md" })).rejects.toBe(
      "The command read_text_file needs the vellux desktop host.",
    );
    const seen: unknown[] = [];
    transport.listen("menu", (payload) => seen.push(payload));
    hostEvent("menu", { id: "file.new" });
    expect(seen).toEqual([]);
  });

  it("inside the host sends requests to the relay and delivers host events", async () => {
    (window as unknown as Record<string, unknown>)[HOST_MARKER] = true;
    const stopRelay = fakeRelay(({ cmd }) => ({ ok: true, value: cmd }));
    const host = createHostBridge(createPageTransport());
    const ids: string[] = [];
    const stop = host.onMenuActivated((id) => ids.push(id));
    try {
      await expect(host.getLaunchArgs()).resolves.toBe("get_launch_args");
      hostEvent("menu", { id: "file.new" });
      hostEvent("menu", { id: 7 });
      stop();
      hostEvent("menu", { id: "file.open" });
      expect(ids).toEqual(["file.new"]);
    } finally {
      stopRelay();
    }
  });
});
