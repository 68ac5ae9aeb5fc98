import { afterEach, describe, expect, it, vi } from "vitest";
import { createHostTransport, HOST_EVENT, REQUEST_EVENT, RESPONSE_EVENT, setBridgeTransport } from "./bridge";
import { onWindowCloseRequested } from "./window";
import { relocateMarkdownDocument, readTextFile } from "./commands";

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
    setBridgeTransport(null);
  });

  it("resolves with the result and rejects with the host's bare error string", async () => {
    stopRelay = fakeRelay(({ cmd, args }) =>
      cmd === "read_text_file" && args.path === "/notes.md"
        ? { ok: true, value: "# notes\n" }
        : { ok: false, error: "No such file or directory (os error 2)" },
    );
    setBridgeTransport(createHostTransport());
    await expect(readTextFile("/notes.md")).resolves.toBe("# notes\n");
    await expect(readTextFile("/missing.md")).rejects.toBe("No such file or directory (os error 2)");
  });

  it("sends the arguments named as the host expects, with a missing name as null", async () => {
    const seen: unknown[] = [];
    stopRelay = fakeRelay(({ cmd, args }) => {
      seen.push({ cmd, args });
      return { ok: true, value: "/b/a.md" };
    });
    setBridgeTransport(createHostTransport());
    await relocateMarkdownDocument("/a/a.md", "/b");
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
    setBridgeTransport(createHostTransport());
    const first = readTextFile("/first");
    const second = readTextFile("/second");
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
    setBridgeTransport(createHostTransport());
    let prevent = true;
    const stop = onWindowCloseRequested((event) => {
      if (prevent) event.preventDefault();
    });
    hostEvent("close-requested", {});
    await vi.waitFor(() => expect(commands).toContain("window|listen_close_requests"));
    await new Promise((r) => setTimeout(r, 10));
    expect(commands).not.toContain("window|destroy");
    prevent = false;
    hostEvent("close-requested", {});
    await vi.waitFor(() => expect(commands).toContain("window|destroy"));
    stop();
  });
});
