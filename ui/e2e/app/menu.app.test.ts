// Every item of the application menu, chosen in the real program's native menu bar, does what it
// says: a document appears, a file dialog is asked for, the mode switches, a panel's check mark
// follows. The items whose feature is not built yet (export, settings, help, about) do nothing and
// report no error.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { By, Key } from "selenium-webdriver";
import { afterEach, describe, expect, it } from "vitest";
import type { MenuEntry } from "../../host/menu";
import { launchApp, waitFor, type AppSession } from "./appHarness";
import { itemIds, nativeMenuOf, submenuItems, type NativeMenu, type PageRecord } from "./nativeMenu";

const xdotool = (...args: string[]) => execFileSync("xdotool", args, { encoding: "utf8" });

let app: AppSession | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
});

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

const editorText = (session: AppSession) =>
  session.driver.executeScript<string>(
    'return document.querySelector(".editor-content .ProseMirror")?.textContent ?? ""',
  );

const toasts = (session: AppSession) =>
  session.driver.executeScript<string[]>('return [...document.querySelectorAll(".toast")].map((t) => t.textContent)');

const errorToasts = (session: AppSession) =>
  session.driver.executeScript<number>('return document.querySelectorAll(".toast-error").length');

const openPrompts = (session: AppSession) =>
  session.driver.executeScript<number>('return document.querySelectorAll("[role=dialog], dialog[open]").length');

const sourceAreaShown = async (session: AppSession) =>
  (await session.driver.findElements(By.css("textarea.source-editor"))).length > 0;

/** The program on its start screen, with a new document from the start screen's New and the menu's driver. */
async function startWithNewDocument(): Promise<{ session: AppSession; menu: NativeMenu }> {
  const session = await launchApp();
  const newButton = await waitFor(
    "the start screen",
    async () => (await session.driver.findElements(By.css(".empty-state-actions button")))[0],
  );
  const menu = await nativeMenuOf(session);
  await newButton.click();
  await waitFor("the new document", async () => (await strip(session)).join() === "Untitled!");
  return { session, menu };
}

async function typeInEditor(session: AppSession, text: string): Promise<void> {
  const editor = await session.driver.findElement(By.css(".editor-content .ProseMirror"));
  await editor.click();
  await editor.sendKeys(Key.END, text);
}

const visibleWindow = (title: string): string | undefined => {
  try {
    return xdotool("search", "--onlyvisible", "--name", title).trim().split("\n")[0];
  } catch {
    return undefined;
  }
};

/**
 * Waits for the native file dialog with this title and closes it with Escape, as a user who changed
 * their mind, then for the page to have the dialog's answer.
 */
async function dismissFileDialog(menu: NativeMenu, title: string, command: string): Promise<void> {
  await waitFor(`the "${title}" dialog`, async () => visibleWindow(title));
  await waitFor(`the "${title}" dialog to close`, async () => {
    const dialog = visibleWindow(title);
    if (dialog === undefined) return true;
    try {
      xdotool("windowfocus", "--sync", dialog);
      xdotool("key", "Escape");
    } catch {
      // It went in the meantime.
    }
    return false;
  });
  await waitFor(`the answer of ${command}`, async () => {
    const { requests, answered } = await menu.record();
    return requests.some((request) => request.cmd === command && answered.includes(request.id));
  });
}

/** Sends a host event to the page as the host does (here: a dropped file). */
async function hostEvent(session: AppSession, event: string, payload: unknown): Promise<void> {
  await session.driver.executeScript(
    `document.dispatchEvent(new CustomEvent("vellux-host-event", { detail: JSON.stringify({ event: arguments[0], payload: arguments[1] }) }));`,
    event,
    payload,
  );
}

/** The bridge commands the page sent after the first `from` requests, menu installs left out. */
const commandsSince = (record: PageRecord, from: number) =>
  record.requests
    .slice(from)
    .map((request) => request.cmd)
    .filter((cmd) => cmd !== "menu|set_application_menu");

const checked = (menu: MenuEntry[], id: string) => {
  const found = submenuItems(menu, "View").find((entry) => "id" in entry && entry.id === id);
  return found?.kind === "check" ? found.checked : undefined;
};

// Everything that would show a dialog, write a file or export.
const OUTWARD_COMMAND = /dialog|save|export|html|pdf|write|delete|create|relocate/;

describe("the application menu in the real program", () => {
  it("File: New, Save, Reload and Recent Files act, Open and Save As ask for their dialogs; the exports do nothing yet", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-menu-"));
    const file = join(folder, "notes.md");
    writeFileSync(file, "alpha\n");
    const started = await startWithNewDocument();
    app = started.session;
    const { menu } = started;

    await menu.choose("file-new");
    await waitFor("a second new document", async () => (await strip(app!)).join() === "Untitled,Untitled!");

    await hostEvent(app, "drag-drop", { type: "drop", paths: [file], position: { x: 50, y: 50 } });
    await waitFor("the dropped file", async () => (await strip(app!)).join() === "Untitled,Untitled,notes.md!");

    await menu.choose("file-open");
    await dismissFileDialog(menu, "Open Markdown File", "open_file_dialog");
    expect(await strip(app)).toEqual(["Untitled", "Untitled", "notes.md!"]);

    await typeInEditor(app, " more");
    await waitFor("the Modified tab", async () => (await strip(app!)).includes("notes.md*!"));
    await menu.choose("file-save");
    await waitFor("the saved file", async () => readFileSync(file, "utf8") === "alpha more\n");
    await waitFor("the Saved notification", async () => (await toasts(app!)).some((t) => t.startsWith("Saved")));

    await menu.choose("file-save-as");
    await dismissFileDialog(menu, "Save Markdown File", "choose_save_file_path");
    expect(await strip(app)).toEqual(["Untitled", "Untitled", "notes.md!"]);

    writeFileSync(file, "changed on disk\n");
    await menu.choose("file-reload");
    await waitFor("the file read again", async () => (await editorText(app!)) === "changed on disk");
    await waitFor("the Reloaded notification", async () =>
      (await toasts(app!)).some((t) => t.startsWith("Reloaded from disk")),
    );

    const before = (await menu.record()).requests.length;
    await menu.choose("file-export-html");
    await menu.choose("file-export-pdf");

    const closeButton = await app.driver.findElement(By.css(".document-tab.active .document-tab-close"));
    await closeButton.click();
    await waitFor("the tab to close", async () => (await strip(app!)).join() === "Untitled,Untitled!");
    const recent = submenuItems(submenuItems(await menu.installed(), "File"), "Recent Files");
    expect(recent.map((entry) => "text" in entry && entry.text)).toEqual(["notes.md"]);
    await menu.choose(itemIds(recent)[0]);
    await waitFor("the recent file", async () => (await strip(app!)).join() === "Untitled,Untitled,notes.md!");

    // Nothing was written or asked for since the exports, and no error was shown anywhere.
    expect(commandsSince(await menu.record(), before).filter((cmd) => OUTWARD_COMMAND.test(cmd))).toEqual([]);
    expect(readdirSync(folder)).toEqual(["notes.md"]);
    expect(readFileSync(file, "utf8")).toBe("changed on disk\n");
    expect(await errorToasts(app)).toBe(0);
    expect(await openPrompts(app)).toBe(0);

    const fileItems = itemIds(submenuItems(await menu.installed(), "File")).filter((id) => !id.startsWith("recent-"));
    expect(fileItems.filter((id) => !menu.chosen.has(id))).toEqual([]);
  });

  it("Edit: Undo and Redo change the document; Find and Find and Replace ask for the find bar", async () => {
    const started = await startWithNewDocument();
    app = started.session;
    const { menu } = started;
    await typeInEditor(app, "hello");
    await waitFor("the typed text", async () => (await editorText(app!)) === "hello");

    await menu.choose("edit-undo");
    await waitFor("the typing undone", async () => (await editorText(app!)) === "");
    await menu.choose("edit-redo");
    await waitFor("the typing redone", async () => (await editorText(app!)) === "hello");

    await menu.choose("edit-find");
    await menu.choose("edit-replace");
    expect((await menu.record()).finds).toEqual([false, true]);

    const editItems = itemIds(submenuItems(await menu.installed(), "Edit"));
    expect(editItems.filter((id) => !menu.chosen.has(id))).toEqual([]);
  });

  it("View and Help: the panels' check marks and source mode follow; Settings, Help and About do nothing yet", async () => {
    const started = await startWithNewDocument();
    app = started.session;
    const { menu } = started;

    for (const expected of [true, false]) {
      await menu.choose("view-toggle-file-browser");
      await waitFor("the file browser's check mark", async () =>
        checked(await menu.installed(), "view-toggle-file-browser") === expected ? true : undefined,
      );
    }
    for (const expected of [false, true]) {
      await menu.choose("view-toggle-outline");
      await waitFor("the outline's check mark", async () =>
        checked(await menu.installed(), "view-toggle-outline") === expected ? true : undefined,
      );
      const stored = await app.driver.executeScript<string>('return localStorage.getItem("vellux.appState.v1")');
      expect(JSON.parse(stored).ui.isOutlineVisible).toBe(expected);
    }

    await menu.choose("view-source");
    await waitFor("the source text area", () => sourceAreaShown(app!));
    await menu.choose("view-source");
    await waitFor("the formatted editor", async () => !(await sourceAreaShown(app!)));

    const before = (await menu.record()).requests.length;
    for (const id of ["view-settings", "help-guide", "help-about"]) await menu.choose(id);
    // Source mode after them shows that the page went on taking menu items.
    await menu.choose("view-source");
    await waitFor("the source text area", () => sourceAreaShown(app!));
    expect(await openPrompts(app)).toBe(0);
    expect(await errorToasts(app)).toBe(0);
    expect(commandsSince(await menu.record(), before).filter((cmd) => OUTWARD_COMMAND.test(cmd))).toEqual([]);

    const installed = await menu.installed();
    const viewAndHelp = [...itemIds(submenuItems(installed, "View")), ...itemIds(submenuItems(installed, "Help"))];
    expect(viewAndHelp.filter((id) => !menu.chosen.has(id))).toEqual([]);
  });
});

describe("the menu bar from the keyboard, and the file dialogs", () => {
  it("F10 opens the first menu; Alt and a letter open a menu, whose items have letters of their own", async () => {
    const started = await startWithNewDocument();
    app = started.session;
    const { menu } = started;
    await typeInEditor(app, "x");

    // F10 opens File; Down selects its first item, New.
    expect(await menu.chooseWithKeys("F10", ["Down", "Return"])).toEqual(["file-new"]);
    await waitFor("the second document", async () => (await openedTabs(app!)) === 2);
    // View is Alt+V; in it, "Toggle Outline" is O (T belongs to "Toggle file browser" above it).
    expect(await menu.chooseWithKeys("alt+v", ["o"])).toEqual(["view-toggle-outline"]);
    // Save As is A in File, whose S is Save.
    expect(await menu.chooseWithKeys("alt+f", ["a"])).toEqual(["file-save-as"]);
    await dismissFileDialog(menu, "Save Markdown File", "choose_save_file_path");
  });

  it("a file dialog stays above the main window, which keeps working while it is open", async () => {
    const started = await startWithNewDocument();
    app = started.session;
    const { menu } = started;
    await menu.choose("file-open");
    const dialog = await waitFor('the "Open Markdown File" dialog', async () => visibleWindow("Open Markdown File"));
    const transientFor = execFileSync("xprop", ["-id", dialog, "WM_TRANSIENT_FOR"], { encoding: "utf8" });
    expect(Number.parseInt(/0x[0-9a-f]+/.exec(transientFor)![0], 16)).toBe(Number(menu.windowId));
    // Not modal: with the dialog moved aside, the main window still takes the mouse and the keys (the
    // document itself waits for the dialog's answer, as during any document operation).
    xdotool("windowmove", "--sync", dialog, "1200", "850");
    await menu.choose("view-toggle-outline");
    await dismissFileDialog(menu, "Open Markdown File", "open_file_dialog");
  });
});
