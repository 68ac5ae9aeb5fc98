import { beforeEach, describe, expect, it } from "vitest";
import { createDocumentFixture, type DocumentFixture } from "../../testing/editorDocument";
import type { ConversionRunner } from "./conversionProtocol";
import { createConversions, type Conversions } from "./conversions";

// A runner whose derivations finish only when the test says so.
function controlledRunner() {
  const calls: { html: string; resolve: (md: string) => void; reject: (e: Error) => void }[] = [];
  const runner: ConversionRunner = {
    markdownToHtml: async () => {
      throw new Error("not used here");
    },
    htmlToMarkdown: (html) => new Promise<string>((resolve, reject) => calls.push({ html, resolve, reject })),
    blocksToMarkdown: (patch) =>
      new Promise<string>((resolve, reject) => calls.push({ html: patch.insert.join(""), resolve, reject })),
  };
  return { runner, calls };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const store = () => documentStore.getState();

let calls: ReturnType<typeof controlledRunner>["calls"];
let documentStore: DocumentFixture;
let conversions: Conversions;

beforeEach(() => {
  const controlled = controlledRunner();
  calls = controlled.calls;
  documentStore = createDocumentFixture();
  conversions = createConversions({ store: documentStore, runner: controlled.runner });
  documentStore.load("a\r\n", "a\n");
});

describe("reconcileCanonicalFromEditorHtml", () => {
  it("writes the result and the Modified state", async () => {
    const done = conversions.reconcileCanonicalFromEditorHtml("<p>ab</p>");
    calls[0].resolve("ab\n");
    expect(await done).toBe("ab\n");
    expect(store()).toMatchObject({ currentCanonicalMarkdown: "ab\n", isDirty: true });
  });

  it("keeps one derivation waiting; the last keystroke wins and earlier results are dropped", async () => {
    const first = conversions.reconcileCanonicalFromEditorHtml("<p>a1</p>");
    const second = conversions.reconcileCanonicalFromEditorHtml("<p>a12</p>");
    const third = conversions.reconcileCanonicalFromEditorHtml("<p>a123</p>");
    expect(calls.map((c) => c.html)).toEqual(["<p>a1</p>"]);
    expect(conversions.conversionCacheState().queuedDerivations).toBe(2);

    calls[0].resolve("a1\n");
    expect(await first).toBe("a1\n");
    expect(store().currentCanonicalMarkdown).toBe("a\n"); // stale: newer requests were made

    await flush();
    // The waiting request was replaced by the newest; the middle one is never computed.
    expect(calls.map((c) => c.html)).toEqual(["<p>a1</p>", "<p>a123</p>"]);
    calls[1].resolve("a123\n");
    expect(await third).toBe("a123\n");
    expect(await second).toBe("a123\n");
    expect(store()).toMatchObject({ currentCanonicalMarkdown: "a123\n", isDirty: true });
  });

  it("a slow earlier result arriving after a newer one never overwrites it", async () => {
    // Two requests resolved out of order by a runner that does not queue.
    const pending: ((md: string) => void)[] = [];
    const unqueued = createConversions({
      store: documentStore,
      runner: {
        markdownToHtml: async () => "",
        htmlToMarkdown: () => new Promise<string>((resolve) => pending.push(resolve)),
        blocksToMarkdown: () => new Promise<string>((resolve) => pending.push(resolve)),
      },
    });
    const older = unqueued.reconcileCanonicalFromEditorHtml("<p>x</p>");
    const newer = unqueued.reconcileCanonicalFromEditorHtml("<p>xy</p>");
    pending[0]("x\n");
    await older;
    await flush();
    pending[1]("xy\n");
    await newer;
    expect(store().currentCanonicalMarkdown).toBe("xy\n");
  });

  it.each([
    ["another tab is activated", () => conversions.invalidateConversions()],
    ["another document is loaded", () => conversions.advanceConversionGeneration()],
    ["the source text changed", () => conversions.applySourceMarkdown("typed in source\n")],
    ["the user left source mode", () => conversions.rememberSourceSwitch("<p>s</p>", "s\n")],
  ])("drops a result when %s meanwhile", async (_name, interrupt) => {
    const done = conversions.reconcileCanonicalFromEditorHtml("<p>late</p>");
    interrupt();
    const before = store();
    calls[0].resolve("late\n");
    expect(await done).toBe("late\n");
    expect(store().currentCanonicalMarkdown).toBe(before.currentCanonicalMarkdown);
    expect(store().currentCanonicalMarkdown).not.toBe("late\n");
  });

  it("a failing conversion rejects and leaves the store as it was", async () => {
    const before = store();
    const done = conversions.reconcileCanonicalFromEditorHtml("<p>x</p>");
    calls[0].reject(new Error("boom"));
    await expect(done).rejects.toThrow("boom");
    expect(store()).toBe(before);
  });
});

describe("source text and the source-switch record", () => {
  it("unchanged source keeps the raw text and Saved; a change is Modified", () => {
    conversions.applySourceMarkdown("a\n");
    expect(store()).toMatchObject({ currentCanonicalMarkdown: "a\r\n", isDirty: false });
    conversions.applySourceMarkdown("a b\n");
    expect(store()).toMatchObject({ currentCanonicalMarkdown: "a b\n", isDirty: true });
    conversions.applySourceMarkdown("a\n");
    expect(store().isDirty).toBe(false);
  });

  it("an unchanged editor after leaving source mode keeps the source text, without converting", async () => {
    conversions.rememberSourceSwitch("<p>a b</p>", "a  b\n");
    expect(await conversions.reconcileCanonicalFromEditorHtml("<p>a b</p>")).toBe("a  b\n");
    expect(calls).toHaveLength(0);
    expect(store()).toMatchObject({ currentCanonicalMarkdown: "a  b\n", isDirty: true });

    // An edit converts; undoing back to the same content hits the record again.
    const edited = conversions.reconcileCanonicalFromEditorHtml("<p>a bc</p>");
    calls[0].resolve("a bc\n");
    await edited;
    expect(store().currentCanonicalMarkdown).toBe("a bc\n");
    expect(await conversions.reconcileCanonicalFromEditorHtml("<p>a b</p>")).toBe("a  b\n");
    expect(store().currentCanonicalMarkdown).toBe("a  b\n");
  });

  it("the record no longer hits after a load or a tab switch", async () => {
    conversions.rememberSourceSwitch("<p>a</p>", "a\n");
    conversions.advanceConversionGeneration();
    const afterLoad = conversions.reconcileCanonicalFromEditorHtml("<p>a</p>");
    expect(calls).toHaveLength(1);
    calls[0].resolve("a\n");
    await afterLoad;

    conversions.rememberSourceSwitch("<p>a</p>", "a\n");
    conversions.invalidateConversions();
    expect(conversions.conversionCacheState().sourceSwitch).toBeNull();
  });
});
