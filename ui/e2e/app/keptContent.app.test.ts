import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { By } from "selenium-webdriver";
import { launchApp, waitFor, type AppSession, focusWindow, xdotool } from "./appHarness";

const textOf = (app: AppSession, selector: string) =>
  app.driver.executeScript<string | null>("return document.querySelector(arguments[0])?.textContent ?? null", selector);

const press = (app: AppSession, container: string, label: string) =>
  app.driver.executeScript(
    "[...document.querySelectorAll(arguments[0] + ' button')].find((b) => b.textContent === arguments[1]).click()",
    container,
    label,
  );

describe("content the formatted editor cannot keep, in the real program", () => {
  let app: AppSession | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("announces a README's HTML, asks before a save would drop it, and keeps it when edited as source", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-kept-"));
    const file = join(folder, "README.md");
    const readme = '# Tool\n\n<div align="center"><img src="logo.png"></div>\n\nUse it.\n';
    writeFileSync(file, readme);
    app = await launchApp({ args: [file] });
    await waitFor("the notice", async () => (await textOf(app!, ".lossy-notice"))?.includes("1 HTML block") ?? false);

    await app.driver.findElement(By.css(".editor-content .ProseMirror p")).click();
    await focusWindow(app);
    xdotool("key", "ctrl+End");
    xdotool("type", "--delay", "20", " Now.");
    await waitFor("the notice to say a save drops it", async () =>
      ((await textOf(app!, ".lossy-notice")) ?? "").includes("Saving from the formatted editor will drop it."),
    );

    xdotool("key", "ctrl+s");
    await waitFor("the question", async () => (await textOf(app!, ".confirm-dialog h2")) === "Drop content on save?");
    expect(await textOf(app, ".confirm-dialog")).toContain("1 HTML block");
    await press(app, ".confirm-actions", "Cancel");
    await waitFor("the question to close", async () => (await textOf(app!, ".confirm-dialog h2")) === null);
    expect(readFileSync(file, "utf8")).toBe(readme);

    // Read the file again, edits given up, and edit it as Markdown source instead.
    await focusWindow(app);
    xdotool("key", "ctrl+alt+r");
    await waitFor("the discard question", async () => (await textOf(app!, ".confirm-dialog h2")) !== null);
    await press(app, ".confirm-actions", "Discard");
    // The edited document's notice stays until the file is read again: wait for the read document,
    // which is not Modified, or the mode switch would be dropped while the reload still runs.
    await waitFor("the file read again", async () =>
      app!.driver.executeScript<boolean>(
        'return document.querySelector(".document-tab-dirty") === null && document.querySelector(".lossy-notice") !== null',
      ),
    );
    await press(app, ".lossy-notice", "Edit as Markdown source");
    await waitFor("the file's own text", async () =>
      app!.driver.executeScript<boolean>(
        'return document.querySelector(".source-editor")?.value === arguments[0]',
        readme,
      ),
    );
    await app.driver.findElement(By.css(".source-editor")).click();
    await focusWindow(app);
    xdotool("key", "ctrl+End");
    xdotool("type", "--delay", "20", "More.");
    xdotool("key", "ctrl+s");
    await waitFor("the saved bytes", async () => readFileSync(file, "utf8") === `${readme}More.`);
    expect(await textOf(app, ".confirm-dialog h2")).toBeNull();
  });
});
