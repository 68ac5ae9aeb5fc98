import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, statSync, truncateSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { By } from "selenium-webdriver";
import { hostTool, launchApp, waitFor, type AppSession, focusWindow, xdotool } from "./appHarness";

const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));

const editorText = (app: AppSession) =>
  app.driver.executeScript<string>('return document.querySelector(".editor-content .ProseMirror")?.textContent ?? ""');

const toasts = (app: AppSession) =>
  app.driver.executeScript<string[]>('return [...document.querySelectorAll(".toast")].map((t) => t.textContent)');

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

  it("shows the opened file's counts in the status bar, and Modified after typing", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-workspace-"));
    const file = join(folder, "notes.md");
    writeFileSync(file, "# Notes\n\nHello\n");
    app = await launchApp({ args: [file] });
    const bar = () =>
      app!.driver.executeScript<string[]>(
        'return [...document.querySelectorAll(".status-bar .status-path, .status-statistics > *, .status-right > *")].map((e) => e.textContent)',
      );
    const opened = ["notes.md", "Lines: 2", "Words: 2", "Chars: 11", "Ln 1, Col 1", "15 B", "Saved"];
    await waitFor("the counts of the opened file", async () => JSON.stringify(await bar()) === JSON.stringify(opened));

    await app.driver.findElement(By.css(".editor-content .ProseMirror p")).click();
    await focusWindow(app);
    xdotool("key", "ctrl+End");
    xdotool("type", "--delay", "20", " world");
    const typed = ["notes.md", "Lines: 2", "Words: 3", "Chars: 17", "Ln 2, Col 12", "21 B", "Modified"];
    await waitFor("the counts after typing", async () => JSON.stringify(await bar()) === JSON.stringify(typed));
  });

  it("asks before Ctrl+S writes over a file another program changed, and Cancel keeps that program's text", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-workspace-"));
    const file = join(folder, "shared.md");
    writeFileSync(file, "Mine\n");
    app = await launchApp({ args: [file] });
    await waitFor("the document", async () => (await editorText(app!)).includes("Mine"));
    await app.driver.findElement(By.css(".editor-content .ProseMirror p")).click();
    await focusWindow(app);
    xdotool("key", "ctrl+End");
    xdotool("type", "--delay", "20", " edited");
    await waitFor("the typed text", async () => (await editorText(app!)).includes("Mine edited"));

    // Another program rewrites the file; its modification time moves on by a minute.
    writeFileSync(file, "Theirs\n");
    const later = new Date(statSync(file).mtimeMs + 60_000);
    utimesSync(file, later, later);

    const dialogTitle = () =>
      app!.driver.executeScript<string | null>(
        'return document.querySelector(".confirm-dialog h2")?.textContent ?? null',
      );
    const press = (label: string) =>
      app!.driver.executeScript(
        "[...document.querySelectorAll('.confirm-actions button')].find((b) => b.textContent === arguments[0]).click()",
        label,
      );
    xdotool("key", "ctrl+s");
    await waitFor("the question", async () => (await dialogTitle()) === "File changed on disk");
    await press("Cancel");
    await waitFor("the question to close", async () => (await dialogTitle()) === null);
    expect(readFileSync(file, "utf8")).toBe("Theirs\n");

    await focusWindow(app);
    xdotool("key", "ctrl+s");
    await waitFor("the question again", async () => (await dialogTitle()) === "File changed on disk");
    await press("Overwrite");
    await waitFor("the saved bytes", async () => readFileSync(file, "utf8") === "Mine edited\n");
    await waitFor("the Saved notification", async () => (await toasts(app!)).some((t) => t.startsWith("Saved")));
  });

  it("opens a Markdown file dropped on the window and refuses other files", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-workspace-"));
    const markdown = join(folder, "dropped.md");
    const picture = join(folder, "picture.png");
    writeFileSync(markdown, "# Dropped here\n");
    writeFileSync(picture, "not really a picture");
    app = await launchApp();
    const drop = async (file: string) => {
      const source = spawn(hostTool("vellux_drag_source"), ["1210", "820", file], {
        stdio: ["ignore", "pipe", "ignore"],
      });
      await new Promise<void>((resolve) => source.stdout!.once("data", () => resolve()));
      await pause(300);
      try {
        xdotool("mousemove", "1230", "840", "mousedown", "1");
        for (const [x, y] of [
          [1200, 800],
          [1000, 600],
          [700, 400],
          [600, 400],
        ]) {
          xdotool("mousemove", String(x), String(y));
          await pause(150);
        }
        xdotool("mouseup", "1");
      } finally {
        await pause(300);
        source.kill();
      }
    };
    await drop(picture);
    await waitFor("the refusal", async () => (await toasts(app!)).some((t) => t.includes("Unsupported file type")));
    await drop(markdown);
    await waitFor("the dropped document", async () => (await editorText(app!)).includes("Dropped here"));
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

  it("says so when a file is larger than the editor can hold, and reads none of it", async () => {
    const huge = join(mkdtempSync(join(tmpdir(), "vellux-workspace-")), "huge.md");
    writeFileSync(huge, "");
    truncateSync(huge, 17 * 1024 * 1024); // sparse: no disk space is used
    app = await launchApp({ args: [huge] });
    const shown = await waitFor("the notification", async () =>
      (await toasts(app!)).find((t) => t.includes("Could not open file")),
    );
    expect(shown).toContain("This file is too large to open");
    expect(shown).toContain("16 MiB");
    expect(await app.driver.findElements(By.css(".empty-state-actions button"))).toHaveLength(2);
  });
});
