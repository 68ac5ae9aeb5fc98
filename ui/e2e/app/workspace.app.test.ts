import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { By } from "selenium-webdriver";
import { invokeInApp, launchApp, waitFor, type AppSession } from "./appHarness";

const xdotool = (...args: string[]) => execFileSync("xdotool", args, { encoding: "utf8" });
const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function focusWindow(app: AppSession) {
  const title = `focus-${Math.random().toString(36).slice(2)}`;
  await invokeInApp(app, "window|set_title", { title });
  const id = xdotool("search", "--onlyvisible", "--name", title).trim().split("\n")[0];
  xdotool("windowfocus", "--sync", id);
}

const editorText = (app: AppSession) =>
  app.driver.executeScript<string>('return document.querySelector(".editor-content .ProseMirror")?.textContent ?? ""');

const toasts = (app: AppSession) =>
  app.driver.executeScript<string[]>(
    'return [...document.querySelectorAll(".toast")].map((t) => t.textContent)',
  );

describe("the workspace in the real program", () => {
  let app: AppSession | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("opens the file named on the command line, takes typing, and saves it with Ctrl+S", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-workspace-"));
    const file = join(folder, "notes.md");
    writeFileSync(file, "# Notes\n\nHello\n");
    app = await launchApp({ args: ["-flag", file] });
    await waitFor("the document", async () => (await editorText(app!)).includes("Hello"));

    await app.driver.findElement(By.css(".editor-content .ProseMirror p")).click();
    await focusWindow(app);
    xdotool("key", "ctrl+End");
    xdotool("type", "--delay", "20", " world");
    await waitFor("the typed text", async () => (await editorText(app!)).includes("Hello world"));
    xdotool("key", "ctrl+s");
    await waitFor("the saved bytes", async () => readFileSync(file, "utf8") === "# Notes\n\nHello world\n");
    await waitFor("the Saved notification", async () => (await toasts(app!)).some((t) => t.startsWith("Saved")));
  });

  it("reopens the last document on the next start", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-workspace-"));
    const file = join(folder, "last.md");
    writeFileSync(file, "# Last one\n");
    app = await launchApp({ args: [file] });
    await waitFor("the document", async () => (await editorText(app!)).includes("Last one"));
    const dataHome = app.dataHome;
    await app.close();
    app = await launchApp({ dataHome });
    await waitFor("the reopened document", async () => (await editorText(app!)).includes("Last one"));
  });

  it("tells the user when the file named on the command line cannot be opened", async () => {
    const missing = join(mkdtempSync(join(tmpdir(), "vellux-workspace-")), "missing.md");
    app = await launchApp({ args: [missing] });
    const shown = await waitFor("the notification", async () => {
      const texts = await toasts(app!);
      return texts.find((t) => t.includes("Could not open file"));
    });
    expect(shown).toContain("Failed to open selected file.");
    await pause(200);
    // The start screen stays, with its actions.
    expect(await app.driver.findElements(By.css(".empty-state-actions button"))).toHaveLength(2);
  });
});
