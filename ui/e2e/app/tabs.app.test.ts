// Tabs, source mode and the menu in the real program: closing the window with unsaved tabs, a CRLF
// file saved unedited from source mode, Save through the menu's accelerator, Ctrl+Tab and
// Ctrl+Shift+Tab as WebKitGTK reports them, and a strip with more tabs than it can show.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { By, Key } from "selenium-webdriver";
import { afterEach, describe, expect, it } from "vitest";
import { hostTool, invokeInApp, launchApp, waitFor, type AppSession } from "./appHarness";

let app: AppSession | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
});

function folderWith(files: Record<string, string>): Record<string, string> {
  const folder = mkdtempSync(join(tmpdir(), "vellux-tabs-"));
  const paths: Record<string, string> = {};
  for (const [name, text] of Object.entries(files)) {
    paths[name] = join(folder, name);
    writeFileSync(paths[name], text);
  }
  return paths;
}

/** Sends a host event to the page as the host does (menu activations, drops). */
async function hostEvent(session: AppSession, event: string, payload: unknown): Promise<void> {
  await session.driver.executeScript(
    `document.dispatchEvent(new CustomEvent("vellux-host-event", { detail: JSON.stringify({ event: arguments[0], payload: arguments[1] }) }));`,
    event,
    payload,
  );
}

const strip = (session: AppSession) =>
  session.driver.executeScript(`
    return [...document.querySelectorAll(".document-tab")].map((tab) =>
      tab.querySelector(".document-tab-name").textContent +
      (tab.querySelector(".document-tab-dirty") ? "*" : "") +
      (tab.classList.contains("active") ? "!" : "") +
      (tab.querySelector("[role=progressbar]") ? " (opening)" : ""));
  `) as Promise<string[]>;

/** How many tabs hold an opened document; -1 while a file is still opening. */
const openedTabs = async (session: AppSession) => {
  const tabs = await strip(session);
  return tabs.some((tab) => tab.endsWith(" (opening)")) ? -1 : tabs.length;
};

const windowIsOpen = async (session: AppSession) => {
  try {
    await session.driver.getTitle();
    return true;
  } catch {
    return false;
  }
};

async function typeInEditor(session: AppSession, text: string): Promise<void> {
  const editor = await session.driver.findElement(By.css(".editor-content .ProseMirror"));
  await editor.click();
  await editor.sendKeys(Key.END, text);
}

async function answerQuestion(session: AppSession, button: string): Promise<void> {
  const found = await waitFor(`the question's ${button} button`, async () => {
    const buttons = await session.driver.findElements(By.xpath(`//div[@role="dialog"]//button[text()="${button}"]`));
    return buttons[0];
  });
  await found.click();
}

/** Opens every path after the first (already open) one by dropping it on the window. */
async function dropEach(session: AppSession, paths: string[]): Promise<void> {
  for (const [index, path] of paths.entries()) {
    await hostEvent(session, "drag-drop", { type: "drop", paths: [path], position: { x: 50, y: 50 } });
    await waitFor(`the tab of ${path}`, async () => (await openedTabs(session)) === index + 2);
  }
}

/** Presses Ctrl+Tab, or Ctrl+Shift+Tab, through the web view's own key events. */
async function cycleWithKeys(session: AppSession, backwards: boolean): Promise<void> {
  const actions = session.driver.actions().keyDown(Key.CONTROL);
  if (backwards) actions.keyDown(Key.SHIFT);
  actions.sendKeys(Key.TAB);
  if (backwards) actions.keyUp(Key.SHIFT);
  await actions.keyUp(Key.CONTROL).perform();
}

describe("tabs in the program", () => {
  it("asks for both Modified tabs when the window closes; Discard then Cancel keeps the window and the edits", async () => {
    const paths = folderWith({ "first.md": "first\n", "second.md": "second\n" });
    app = await launchApp({ args: [paths["first.md"]] });
    await waitFor("the first document", async () => (await strip(app!)).join() === "first.md!");
    await typeInEditor(app, "1");
    await hostEvent(app, "drag-drop", { type: "drop", paths: [paths["second.md"]], position: { x: 50, y: 50 } });
    await waitFor("the second tab", async () => (await openedTabs(app!)) === 2);
    await typeInEditor(app, "2");
    await waitFor("both tabs Modified", async () => (await strip(app!)).join() === "first.md*,second.md*!");

    execFileSync(hostTool("vellux_send_close_request"), ["second.md - vellux"]);
    // The question goes through the Modified tabs in strip order, showing each one.
    await waitFor(
      "the first tab to be shown for the question",
      async () => (await strip(app!)).join() === "first.md*!,second.md*",
    );
    await answerQuestion(app, "Discard");
    await waitFor(
      "the second tab to be shown for the question",
      async () => (await strip(app!)).join() === "first.md*,second.md*!",
    );
    await answerQuestion(app, "Cancel");
    await waitFor(
      "the question to go",
      async () => (await app!.driver.findElements(By.css('[role="dialog"]'))).length === 0,
    );
    await new Promise((r) => setTimeout(r, 500));
    expect(await windowIsOpen(app)).toBe(true);
    expect(await strip(app)).toEqual(["first.md*", "second.md*!"]);
    expect(readFileSync(paths["first.md"], "utf8")).toBe("first\n");
    expect(readFileSync(paths["second.md"], "utf8")).toBe("second\n");
  });

  it("Quit from the menu asks about unsaved work too: Cancel keeps the window, Discard lets it go", async () => {
    const paths = folderWith({ "quit.md": "quit\n" });
    app = await launchApp({ args: [paths["quit.md"]] });
    await waitFor("the document", async () => (await strip(app!)).join() === "quit.md!");
    await typeInEditor(app, "?");
    await waitFor("the Modified tab", async () => (await strip(app!)).join() === "quit.md*!");
    const quit = () =>
      invokeInApp(app!, "window|unhandled_key", {
        code: "KeyQ",
        key: "q",
        ctrl: true,
        shift: false,
        alt: false,
        meta: false,
      });
    await quit();
    await answerQuestion(app, "Cancel");
    await waitFor(
      "the question to go",
      async () => (await app!.driver.findElements(By.css('[role="dialog"]'))).length === 0,
    );
    await new Promise((r) => setTimeout(r, 500));
    expect(await windowIsOpen(app)).toBe(true);
    await quit();
    // The window may be gone before the click is answered.
    await answerQuestion(app, "Discard").catch(() => undefined);
    await waitFor("the window to go", async () => !(await windowIsOpen(app!)));
    expect(readFileSync(paths["quit.md"], "utf8")).toBe("quit\n");
  });

  it("writes an unedited CRLF file back byte for byte when it is saved from source mode", async () => {
    const original = "# Title\r\n\r\n* one\r\n* two\r\n\r\nend  \r\n";
    const paths = folderWith({ "crlf.md": original });
    app = await launchApp({ args: [paths["crlf.md"]] });
    await waitFor("the document", async () => (await strip(app!)).join() === "crlf.md!");
    await hostEvent(app, "menu", { id: "view-source" });
    const area = await waitFor(
      "the source text",
      async () => (await app!.driver.findElements(By.css("textarea.source-editor")))[0],
    );
    expect(await area.getAttribute("value")).toBe(original.replaceAll("\r\n", "\n"));
    const before = statSync(paths["crlf.md"]).mtimeMs;
    await new Promise((r) => setTimeout(r, 50));
    await hostEvent(app, "menu", { id: "file-save" });
    await waitFor(
      "the Saved notification",
      async () => (await app!.driver.findElements(By.css(".toast-success"))).length > 0,
    );
    expect(statSync(paths["crlf.md"]).mtimeMs).not.toBe(before);
    expect(readFileSync(paths["crlf.md"], "utf8")).toBe(original);
  });

  it("Ctrl+Shift+Tab goes to the previous tab and Ctrl+Tab to the next, wrapping at both ends", async () => {
    const paths = folderWith({ "a.md": "a\n", "b.md": "b\n", "c.md": "c\n" });
    app = await launchApp({ args: [paths["a.md"]] });
    await waitFor("the first document", async () => (await strip(app!)).join() === "a.md!");
    await dropEach(app, [paths["b.md"], paths["c.md"]]);
    await app.driver.findElement(By.css(".editor-content .ProseMirror")).click();
    for (const expected of ["a.md,b.md!,c.md", "a.md!,b.md,c.md", "a.md,b.md,c.md!"]) {
      await cycleWithKeys(app, true);
      await waitFor(`Ctrl+Shift+Tab to show ${expected}`, async () => (await strip(app!)).join() === expected);
    }
    await cycleWithKeys(app, false);
    await waitFor("Ctrl+Tab to wrap to the first tab", async () => (await strip(app!)).join() === "a.md!,b.md,c.md");
  });

  it("shows the active tab whole in a full strip, with the scrollbar in a lane of its own below the labels", async () => {
    const names = Array.from({ length: 14 }, (_, i) => `a rather long document name ${i + 1}.md`);
    const paths = folderWith(Object.fromEntries(names.map((name) => [name, `${name}\n`])));
    app = await launchApp({ args: [paths[names[0]]] });
    await waitFor("the first document", async () => (await openedTabs(app!)) === 1);
    await dropEach(
      app,
      names.slice(1).map((name) => paths[name]),
    );
    const layout = () =>
      app!.driver.executeScript(`
        const strip = document.querySelector(".document-tabs");
        const box = strip.getBoundingClientRect();
        const active = document.querySelector(".document-tab.active").getBoundingClientRect();
        const clientBottom = box.top + strip.clientTop + strip.clientHeight;
        return {
          full: strip.scrollWidth > strip.clientWidth,
          activeWhole: active.left >= box.left - 0.5 && active.right <= box.left + strip.clientWidth + 0.5,
          scrollbarLane: strip.offsetHeight - strip.clientTop - strip.clientHeight - 1,
          labelsClear: [...strip.querySelectorAll(".document-tab-name")].every(
            (label) => label.getBoundingClientRect().bottom <= clientBottom,
          ),
        };
      `) as Promise<{ full: boolean; activeWhole: boolean; scrollbarLane: number; labelsClear: boolean }>;
    const first = await layout();
    expect(first).toMatchObject({ full: true, activeWhole: true, labelsClear: true });
    expect(first.scrollbarLane).toBeGreaterThan(0);

    await app.driver.findElement(By.css(".editor-content .ProseMirror")).click();
    await cycleWithKeys(app, false);
    await waitFor("the first tab", async () => (await strip(app!))[0].endsWith("!"));
    await waitFor("the first tab to be scrolled into view", async () => (await layout()).activeWhole);
    await app.driver.findElement(By.css('.document-tab:nth-child(7) [role="tab"]')).click();
    await waitFor("the seventh tab", async () => (await strip(app!))[6].endsWith("!"));
    await app.driver.executeScript(`document.querySelector('.document-tab.active [role="tab"]').focus();`);
    for (let step = 0; step < 4; step++) {
      await app.driver.actions().sendKeys(Key.ARROW_RIGHT).perform();
      await waitFor(`tab ${8 + step} to be scrolled into view`, async () => {
        const names = await strip(app!);
        return names[7 + step].endsWith("!") && (await layout()).activeWhole;
      });
    }
  });

  it("saves through the menu's Ctrl+S accelerator", async () => {
    const paths = folderWith({ "menu.md": "menu\n" });
    app = await launchApp({ args: [paths["menu.md"]] });
    await waitFor("the document", async () => (await strip(app!)).join() === "menu.md!");
    await typeInEditor(app, " saved");
    await waitFor("the Modified tab", async () => (await strip(app!)).join() === "menu.md*!");
    // What the page's relay sends for a key the page left alone: the host offers it to the menu.
    await waitFor("the menu to be installed", async () => {
      await invokeInApp(app!, "window|unhandled_key", {
        code: "KeyS",
        key: "s",
        ctrl: true,
        shift: false,
        alt: false,
        meta: false,
      });
      return readFileSync(paths["menu.md"], "utf8") === "menu saved\n";
    });
    await waitFor("the tab to be Saved", async () => (await strip(app!)).join() === "menu.md!");
  });
});
