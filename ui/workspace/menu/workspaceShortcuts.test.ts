import { describe, expect, it } from "vitest";
import { workspaceShortcut, type ShortcutKeyEvent, type ShortcutSituation } from "./workspaceShortcuts";

const situation: ShortcutSituation = {
  insideModalDialog: false,
  fromInputElement: false,
  sourceMode: false,
  settingsOpen: false,
  hasActiveTab: true,
  tabCount: 3,
};

function press(keys: string): ShortcutKeyEvent {
  const parts = keys.split("+");
  return {
    key: parts[parts.length - 1],
    ctrlKey: parts.includes("Ctrl"),
    metaKey: parts.includes("Cmd"),
    shiftKey: parts.includes("Shift"),
    altKey: parts.includes("Alt"),
  };
}

describe("the workspace shortcuts", () => {
  it.each<[string, Partial<ShortcutSituation>, string | null | undefined]>([
    // keys, situation, action (null: default prevented, nothing runs; undefined: not handled)
    ["F1", {}, "help"],
    ["F1", { insideModalDialog: true }, "help"],
    ["F1", { settingsOpen: true }, null],
    ["s", {}, undefined],
    ["Ctrl+s", { insideModalDialog: true }, undefined],
    ["Ctrl+z", { sourceMode: true }, "sourceUndo"],
    ["Cmd+Z", { sourceMode: true }, "sourceUndo"],
    ["Ctrl+y", { sourceMode: true }, "sourceRedo"],
    ["Ctrl+Shift+Z", { sourceMode: true }, "sourceRedo"],
    ["Ctrl+Shift+Y", { sourceMode: true }, "sourceRedo"],
    ["Ctrl+z", {}, undefined],
    ["Ctrl+z", { sourceMode: true, fromInputElement: true }, "fieldUndo"],
    ["Ctrl+Shift+Z", { fromInputElement: true }, "fieldRedo"],
    ["Ctrl+z", { sourceMode: true, insideModalDialog: true }, undefined],
    ["Ctrl+w", {}, "closeTab"],
    ["Ctrl+Shift+W", {}, undefined],
    ["Ctrl+w", { hasActiveTab: false }, undefined],
    ["Ctrl+Tab", {}, "nextTab"],
    ["Ctrl+Shift+Tab", {}, "previousTab"],
    ["Ctrl+Tab", { tabCount: 1 }, undefined],
    ["Ctrl+n", {}, "new"],
    ["Ctrl+Shift+N", {}, undefined],
    ["Ctrl+o", {}, "open"],
    ["Ctrl+s", {}, "save"],
    ["Ctrl+Alt+s", {}, "save"],
    ["Ctrl+Shift+S", {}, "saveAs"],
    ["Ctrl+Alt+r", {}, "reload"],
    ["Ctrl+r", {}, undefined],
  ])("%s with %o", (keys, change, action) => {
    const result = workspaceShortcut(press(keys), { ...situation, ...change });
    if (action === undefined) expect(result).toBeNull();
    else expect(result).toEqual({ action });
  });

  // WebKitGTK's Shift+Tab: GDK's ISO_Left_Tab has no key name, only the physical key says Tab.
  it.each<[Partial<ShortcutKeyEvent>, Partial<ShortcutSituation>, string | undefined]>([
    [{ shiftKey: true }, {}, "previousTab"],
    [{ shiftKey: false }, {}, "nextTab"],
    [{ shiftKey: true }, { tabCount: 1 }, undefined],
    [{ shiftKey: true, ctrlKey: false }, {}, undefined],
    [{ shiftKey: true, code: "KeyQ" }, {}, undefined],
  ])("the key Unidentified on %o with %o", (change, situationChange, action) => {
    const event = { ...press("Ctrl+Unidentified"), code: "Tab", ...change };
    const result = workspaceShortcut(event, { ...situation, ...situationChange });
    if (action === undefined) expect(result).toBeNull();
    else expect(result).toEqual({ action });
  });
});
