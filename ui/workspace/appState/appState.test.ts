import { beforeEach, describe, expect, it } from "vitest";
import {
  APP_STATE_KEY,
  DEFAULT_APP_STATE,
  forgetRecentFile,
  loadAppState,
  recordRecentFile,
  saveAppState,
  validateAppState,
  writeSettings,
  type AppStateStorage,
} from "./appState";

const twelve = Array.from({ length: 12 }, (_, i) => `/docs/${i}.md`);

describe("validateAppState, field by field", () => {
  it.each<[string, unknown, (state: ReturnType<typeof validateAppState>) => unknown, unknown]>([
    ["12 recent files keep the first 10", { recentFiles: twelve }, (s) => s.recentFiles, twelve.slice(0, 10)],
    ["a number among recent files empties them", { recentFiles: ["/a.md", 3] }, (s) => s.recentFiles, []],
    ["recent files that are not a list", { recentFiles: "/a.md" }, (s) => s.recentFiles, []],
    [
      "recent files in their normal form, once each, without relative paths",
      { recentFiles: ["/d//a.md", "notes.md", "/d/./a.md", "/d/x/../b.md", "./c.md"] },
      (s) => s.recentFiles,
      ["/d/a.md", "/d/b.md"],
    ],
    ["last opened path kept", { lastOpenedFilePath: "/a.md" }, (s) => s.lastOpenedFilePath, "/a.md"],
    ["last opened path normalised", { lastOpenedFilePath: "/d/./a.md" }, (s) => s.lastOpenedFilePath, "/d/a.md"],
    ["last opened path relative", { lastOpenedFilePath: "a.md" }, (s) => s.lastOpenedFilePath, null],
    ["last opened path not a string", { lastOpenedFilePath: 5 }, (s) => s.lastOpenedFilePath, null],
    ["theme dark", { settings: { theme: "dark" } }, (s) => s.settings.theme, "dark"],
    ["theme light", { settings: { theme: "light" } }, (s) => s.settings.theme, "light"],
    ["theme any other word", { settings: { theme: "sepia" } }, (s) => s.settings.theme, "system"],
    [
      "font trimmed",
      { settings: { editorFontFamily: "  Noto Serif " } },
      (s) => s.settings.editorFontFamily,
      "Noto Serif",
    ],
    ["font of spaces only", { settings: { codeFontFamily: "   " } }, (s) => s.settings.codeFontFamily, null],
    ["font not a string", { settings: { codeFontFamily: 12 } }, (s) => s.settings.codeFontFamily, null],
    [
      "reopen switched off",
      { settings: { reopenLastFileOnStartup: false } },
      (s) => s.settings.reopenLastFileOnStartup,
      false,
    ],
    ["reopen null", { settings: { reopenLastFileOnStartup: null } }, (s) => s.settings.reopenLastFileOnStartup, true],
    [
      "reopen of the wrong type",
      { settings: { reopenLastFileOnStartup: "false" } },
      (s) => s.settings.reopenLastFileOnStartup,
      true,
    ],
    ["new tabs switched off", { settings: { openFilesInNewTabs: false } }, (s) => s.settings.openFilesInNewTabs, false],
    ["new tabs of the wrong type", { settings: { openFilesInNewTabs: 0 } }, (s) => s.settings.openFilesInNewTabs, true],
    ["outline hidden", { ui: { isOutlineVisible: false } }, (s) => s.ui.isOutlineVisible, false],
    ["outline width 1000", { ui: { outlineSidebarWidth: 1000 } }, (s) => s.ui.outlineSidebarWidth, 600],
    ["outline width 100", { ui: { outlineSidebarWidth: 100 } }, (s) => s.ui.outlineSidebarWidth, 150],
    ["outline width 333", { ui: { outlineSidebarWidth: 333 } }, (s) => s.ui.outlineSidebarWidth, 333],
    ["outline width as a string", { ui: { outlineSidebarWidth: "300" } }, (s) => s.ui.outlineSidebarWidth, 240],
    ["settings not an object", { settings: [1, 2] }, (s) => s.settings, DEFAULT_APP_STATE.settings],
  ])("%s", (_name, stored, pick, expected) => {
    expect(pick(validateAppState(stored))).toEqual(expected);
  });

  it.each([null, 42, "text", [1, 2]])("a stored %j gives the defaults", (stored) => {
    expect(validateAppState(stored)).toEqual(DEFAULT_APP_STATE);
  });
});

function memoryStorage(initial?: string): AppStateStorage & { text(): string | null } {
  let stored: string | null = initial ?? null;
  return {
    getItem: (key) => (key === APP_STATE_KEY ? stored : null),
    setItem: (key, value) => {
      if (key === APP_STATE_KEY) stored = value;
    },
    text: () => stored,
  };
}

describe("loading and writing the record", () => {
  it("gives the defaults for nothing stored, an empty text, broken JSON and a failing storage", () => {
    expect(loadAppState(memoryStorage())).toEqual(DEFAULT_APP_STATE);
    expect(loadAppState(memoryStorage(""))).toEqual(DEFAULT_APP_STATE);
    expect(loadAppState(memoryStorage("{not json"))).toEqual(DEFAULT_APP_STATE);
    const failing: AppStateStorage = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => undefined,
    };
    expect(loadAppState(failing)).toEqual(DEFAULT_APP_STATE);
  });

  it("writes exactly its own keys and drops foreign ones", () => {
    const storage = memoryStorage(
      JSON.stringify({ recentFiles: ["/a.md"], extra: 1, settings: { theme: "dark", more: 2 } }),
    );
    saveAppState(loadAppState(storage), storage);
    expect(JSON.parse(storage.text()!)).toEqual({
      recentFiles: ["/a.md"],
      lastOpenedFilePath: null,
      settings: {
        theme: "dark",
        editorFontFamily: null,
        codeFontFamily: null,
        reopenLastFileOnStartup: true,
        openFilesInNewTabs: true,
      },
      ui: { isOutlineVisible: true, outlineSidebarWidth: 240 },
    });
  });
});

describe("recent files", () => {
  let storage: ReturnType<typeof memoryStorage>;
  beforeEach(() => {
    storage = memoryStorage(JSON.stringify({ recentFiles: ["/a.md", "/b.md", "/c.md"], lastOpenedFilePath: "/a.md" }));
  });

  it("moves a known path to the front without changing the length", () => {
    const next = recordRecentFile("/c.md", storage);
    expect(next.recentFiles).toEqual(["/c.md", "/a.md", "/b.md"]);
    expect(next.lastOpenedFilePath).toBe("/c.md");
    expect(loadAppState(storage)).toEqual(next);
  });

  it("drops the oldest entry at the eleventh distinct file", () => {
    let state = DEFAULT_APP_STATE;
    for (const path of twelve.slice(0, 11)) state = recordRecentFile(path, storage);
    expect(state.recentFiles).toHaveLength(10);
    expect(state.recentFiles[0]).toBe("/docs/10.md");
    expect(state.recentFiles).not.toContain("/a.md");
  });

  it.each([
    ["/A.md", ["/A.md", "/a.md", "/b.md", "/c.md"]],
    ["/x/../c.md", ["/c.md", "/a.md", "/b.md"]],
    ["//b.md/", ["/b.md", "/a.md", "/c.md"]],
  ])("records %j as the file it names: letter case counts, the way it is written does not", (path, expected) => {
    const next = recordRecentFile(path, storage);
    expect(next.recentFiles).toEqual(expected);
    expect(next.lastOpenedFilePath).toBe(expected[0]);
  });

  it.each(["/a.md", "/./a.md"])("forgets %j and the last opened file that named it", (path) => {
    const next = forgetRecentFile(path, storage);
    expect(next.recentFiles).toEqual(["/b.md", "/c.md"]);
    expect(next.lastOpenedFilePath).toBeNull();
    expect(forgetRecentFile("/b.md", storage).lastOpenedFilePath).toBeNull();
  });

  it("starts from the stored record, not from an older copy", () => {
    const before = loadAppState(storage);
    writeSettings({ theme: "dark" }, storage);
    const next = recordRecentFile("/d.md", storage);
    expect(before.settings.theme).toBe("system");
    expect(next.settings.theme).toBe("dark");
  });

  it("lets a failing write reach the caller", () => {
    const full: AppStateStorage = {
      getItem: () => null,
      setItem: () => {
        throw new Error("The quota has been exceeded.");
      },
    };
    expect(() => recordRecentFile("/a.md", full)).toThrow("The quota has been exceeded.");
    expect(writeSettings({ theme: "dark" }, full)).toBeNull();
  });
});
