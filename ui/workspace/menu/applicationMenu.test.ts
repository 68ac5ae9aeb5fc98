import { describe, expect, it } from "vitest";
import type { MenuEntry } from "../../host/menu";
import { buildApplicationMenu, menuActionFor, type MenuCommand, type MenuInputs } from "./applicationMenu";
import { createMenuInstaller } from "./menuInstaller";
import { workspaceShortcut, type ShortcutAction, type ShortcutKeyEvent } from "./workspaceShortcuts";

const base: MenuInputs = {
  activeDialog: null,
  currentFilePath: "/d/notes.md",
  hasActiveDocument: true,
  sourceMode: false,
  recentFiles: ["/d/notes.md", "/e/notes.md", "/d/todo.md"],
  isOutlineVisible: true,
  isBrowserVisible: false,
};

type Submenu = Extract<MenuEntry, { kind: "submenu" }>;
const submenu = (menu: MenuEntry[], text: string) =>
  menu.find((entry): entry is Submenu => entry.kind === "submenu" && entry.text === text)!;
/** Every item and check item of the menu, submenus included. */
const leafItems = (menu: MenuEntry[]): Extract<MenuEntry, { kind: "item" | "check" }>[] =>
  menu.flatMap((entry) =>
    entry.kind === "submenu" ? leafItems(entry.items) : entry.kind === "predefined" ? [] : [entry],
  );
const item = (menu: MenuEntry[], id: string) => leafItems(menu).find((entry) => entry.id === id);

// A menu accelerator as the key-down event the page sees for it.
function keyEventOf(accelerator: string): ShortcutKeyEvent {
  const parts = accelerator.split("+");
  const key = parts[parts.length - 1];
  return {
    key: key.length === 1 ? key.toLowerCase() : key,
    ctrlKey: parts.includes("CmdOrCtrl"),
    metaKey: false,
    shiftKey: parts.includes("Shift"),
    altKey: parts.includes("Alt"),
  };
}

// The menu command a page shortcut runs, where the menu has one.
const MENU_COMMAND_OF_SHORTCUT: Partial<Record<ShortcutAction, MenuCommand>> = {
  help: "help",
  new: "new",
  open: "open",
  save: "save",
  saveAs: "saveAs",
  reload: "reload",
  sourceUndo: "undo",
  fieldUndo: "undo",
  sourceRedo: "redo",
  fieldRedo: "redo",
};

describe("the menu bar", () => {
  it("gives every item an action of its own, and no two items the same id", () => {
    const items = leafItems(buildApplicationMenu(base));
    const ids = items.map((entry) => entry.id);
    expect(new Set(ids).size).toBe(ids.length);
    const actions = items.map((entry) => menuActionFor(entry.id, base.recentFiles));
    expect(actions).not.toContain(null);
    const kinds = actions.map((action) => JSON.stringify(action));
    expect(new Set(kinds).size).toBe(kinds.length);
  });

  it.each([
    ["formatted editing", false],
    ["source mode", true],
  ])("does what an item's accelerator names when the page takes the key itself, in %s", (_name, sourceMode) => {
    const situation = {
      insideModalDialog: false,
      fromInputElement: false,
      sourceMode,
      settingsOpen: false,
      hasActiveTab: true,
      tabCount: 2,
    };
    const withAccelerator = leafItems(buildApplicationMenu(base)).filter((entry) => entry.accelerator);
    expect(withAccelerator.length).toBeGreaterThan(0);
    for (const entry of withAccelerator) {
      const taken = workspaceShortcut(keyEventOf(entry.accelerator!), situation);
      // A key the page leaves alone reaches the menu item itself.
      if (taken === null || taken.action === null) continue;
      expect({ id: entry.id, command: MENU_COMMAND_OF_SHORTCUT[taken.action] }).toEqual({
        id: entry.id,
        command: menuActionFor(entry.id, base.recentFiles)?.kind,
      });
    }
  });

  it("makes each recent file an item named by its base name that opens its own path", () => {
    const recentFiles = ["/d/notes.md", "/e/notes.md", "C:\\docs\\todo.md"];
    const recent = submenu(submenu(buildApplicationMenu({ ...base, recentFiles }), "File").items, "Recent Files");
    const opened = leafItems(recent.items).map((entry) => [entry.text, menuActionFor(entry.id, recentFiles)]);
    expect(opened).toEqual([
      ["notes.md", { kind: "openRecent", path: "/d/notes.md" }],
      ["notes.md", { kind: "openRecent", path: "/e/notes.md" }],
      ["todo.md", { kind: "openRecent", path: "C:\\docs\\todo.md" }],
    ]);
  });

  it("shows one disabled placeholder that does nothing without recent files", () => {
    const recent = submenu(submenu(buildApplicationMenu({ ...base, recentFiles: [] }), "File").items, "Recent Files");
    const items = leafItems(recent.items);
    expect(items).toMatchObject([{ text: "No recent files", enabled: false }]);
    expect(menuActionFor(items[0].id, [])).toBeNull();
  });

  it.each([
    ["no dialog", null, [true, true, true, true]],
    ["Help", "help", [false, false, false, true]],
    ["About", "about", [false, false, false, true]],
    ["Settings", "settings", [false, false, false, false]],
  ] as const)("enables the submenus with %s open", (_name, activeDialog, enabled) => {
    const menu = buildApplicationMenu({ ...base, activeDialog });
    expect(menu.map((entry) => (entry as Submenu).enabled)).toEqual(enabled);
  });

  it.each([
    ["a file", {}, { reload: true, source: true }],
    ["an untitled document", { currentFilePath: null }, { reload: false, source: true }],
    ["no document", { currentFilePath: null, hasActiveDocument: false }, { reload: false, source: false }],
  ])("enables Reload and Markdown source for %s", (_name, change, expected) => {
    const menu = buildApplicationMenu({ ...base, ...change });
    expect(item(menu, "file-reload")).toMatchObject({ enabled: expected.reload });
    expect(item(menu, "view-source")).toMatchObject({ enabled: expected.source });
  });

  it("checks the panel and source items by their state", () => {
    const menu = buildApplicationMenu({ ...base, isBrowserVisible: true, isOutlineVisible: false, sourceMode: true });
    expect(item(menu, "view-toggle-file-browser")).toMatchObject({ kind: "check", checked: true });
    expect(item(menu, "view-toggle-outline")).toMatchObject({ kind: "check", checked: false });
    expect(item(menu, "view-source")).toMatchObject({ kind: "check", checked: true });
  });
});

describe("menu activations", () => {
  it.each([
    ["file-save", { kind: "save" }],
    ["edit-undo", { kind: "undo" }],
    ["view-source", { kind: "toggleSource" }],
    ["help-guide", { kind: "help" }],
    ["recent-1", { kind: "openRecent", path: "/e/notes.md" }],
    ["recent-7", null],
    ["recent-empty", null],
    ["something-else", null],
  ])("%s", (id, action) => {
    expect(menuActionFor(id, base.recentFiles)).toEqual(action);
  });
});

describe("installing menus", () => {
  it("installs only the newest of builds asked for together, and survives a failing install", async () => {
    const installed: string[] = [];
    let failNext = false;
    const install = createMenuInstaller(async (menu) => {
      if (failNext) throw new Error("no menu");
      installed.push((menu[0] as Submenu).text);
    });
    await Promise.all([
      install(() => [{ kind: "submenu", text: "one", items: [] }]),
      install(() => [{ kind: "submenu", text: "two", items: [] }]),
    ]);
    expect(installed).toEqual(["two"]);
    failNext = true;
    await expect(install(() => [{ kind: "submenu", text: "three", items: [] }])).resolves.toBeUndefined();
    failNext = false;
    await install(() => {
      throw new Error("cannot build");
    });
    await install(() => [{ kind: "submenu", text: "four", items: [] }]);
    expect(installed).toEqual(["two", "four"]);
  });
});
