import { describe, expect, it } from "vitest";
import { documentShortcut, type ShortcutKeyEvent } from "./documentShortcuts";

const key = (k: string, modifiers: Partial<ShortcutKeyEvent> = {}): ShortcutKeyEvent => ({
  key: k,
  ctrlKey: true,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  insideModalDialog: false,
  ...modifiers,
});

describe("documentShortcut", () => {
  it.each<[string, ShortcutKeyEvent, ReturnType<typeof documentShortcut>]>([
    ["Ctrl+N", key("n"), "new"],
    ["Ctrl+Shift+N", key("N", { shiftKey: true }), null],
    ["Cmd+O", key("o", { ctrlKey: false, metaKey: true }), "open"],
    ["Ctrl+Shift+O", key("O", { shiftKey: true }), null],
    ["Ctrl+S", key("s"), "save"],
    ["Ctrl+Alt+S", key("s", { altKey: true }), "save"],
    ["Ctrl+Shift+S", key("S", { shiftKey: true }), "saveAs"],
    ["Ctrl+Alt+R", key("r", { altKey: true }), "reload"],
    ["Ctrl+R", key("r"), null],
    ["S alone", key("s", { ctrlKey: false }), null],
    ["Ctrl+S inside a dialog", key("s", { insideModalDialog: true }), null],
  ])("%s → %s", (_name, event, expected) => {
    expect(documentShortcut(event)).toBe(expected);
  });
});
