import { describe, expect, it } from "vitest";
import type { MenuEntry } from "../../host/menu";
import { buildApplicationMenu, menuActionFor, type MenuInputs } from "./applicationMenu";
import { createMenuInstaller } from "./menuInstaller";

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
const item = (menu: MenuEntry[], id: string): MenuEntry | undefined => {
  for (const entry of menu) {
    if ("id" in entry && entry.id === id) return entry;
    if (entry.kind === "submenu") {
      const found = item(entry.items, id);
      if (found) return found;
    }
  }
  return undefined;
};
const shape = (entries: MenuEntry[]) =>
  entries.map((entry) =>
    entry.kind === "predefined"
      ? entry.item
      : entry.kind === "submenu"
        ? `[${entry.text}]`
        : `${entry.id}|${entry.text}|${entry.accelerator ?? ""}`,
  );

describe("the menu bar", () => {
  it("has every item in order with its id, text and accelerator", () => {
    const menu = buildApplicationMenu(base);
    expect(menu.map((entry) => (entry as Submenu).text)).toEqual(["File", "Edit", "View", "Help"]);
    expect(shape(submenu(menu, "File").items)).toEqual([
      "file-new|New|CmdOrCtrl+N",
      "file-open|Open…|CmdOrCtrl+O",
      "file-save|Save|CmdOrCtrl+S",
      "file-save-as|Save As…|CmdOrCtrl+Shift+S",
      "file-reload|Reload from disk|CmdOrCtrl+Alt+R",
      "separator",
      "file-export-html|Export as HTML…|",
      "file-export-pdf|Export as PDF…|",
      "separator",
      "[Recent Files]",
      "separator",
      "quit",
    ]);
    expect(shape(submenu(menu, "Edit").items)).toEqual([
      "edit-undo|Undo|CmdOrCtrl+Z",
      "edit-redo|Redo|CmdOrCtrl+Shift+Z",
      "separator",
      "edit-find|Find…|CmdOrCtrl+F",
      "edit-replace|Find and Replace…|CmdOrCtrl+H",
      "cut",
      "copy",
      "paste",
      "separator",
      "selectAll",
    ]);
    expect(shape(submenu(menu, "View").items)).toEqual([
      "view-toggle-file-browser|Toggle file browser|",
      "view-toggle-outline|Toggle Outline|",
      "view-source|Markdown source|",
      "view-settings|Settings…|",
    ]);
    expect(shape(submenu(menu, "Help").items)).toEqual(["help-guide|Help|F1", "help-about|About|"]);
  });

  it("lists recent files by base name, or one disabled placeholder", () => {
    const recent = submenu(submenu(buildApplicationMenu(base), "File").items, "Recent Files");
    expect(recent.items).toEqual([
      { kind: "item", id: "recent-0", text: "notes.md" },
      { kind: "item", id: "recent-1", text: "notes.md" },
      { kind: "item", id: "recent-2", text: "todo.md" },
    ]);
    const empty = submenu(submenu(buildApplicationMenu({ ...base, recentFiles: [] }), "File").items, "Recent Files");
    expect(empty.items).toEqual([{ kind: "item", id: "recent-empty", text: "No recent files", enabled: false }]);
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
