// The workspace's keyboard shortcuts, read from one key-down event. The rows are tried in order;
// the key is compared in lower case, so Shift does not change the letter, and modifiers a row does
// not name are not checked (Ctrl+Alt+S also saves).

export type ShortcutAction =
  | "help"
  | "sourceUndo"
  | "sourceRedo"
  | "fieldUndo"
  | "fieldRedo"
  | "closeTab"
  | "nextTab"
  | "previousTab"
  | "new"
  | "open"
  | "saveAs"
  | "save"
  | "reload";

export interface ShortcutKeyEvent {
  key: string;
  /** The physical key ("Tab", "KeyS"), as KeyboardEvent.code names it. */
  code?: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

export interface ShortcutSituation {
  /** The event comes from inside an open modal dialog. */
  insideModalDialog: boolean;
  /** The event comes from a single-line input field. */
  fromInputElement: boolean;
  sourceMode: boolean;
  settingsOpen: boolean;
  hasActiveTab: boolean;
  tabCount: number;
}

/** A handled key: its default is prevented and the action (if any) runs. */
export interface HandledShortcut {
  action: ShortcutAction | null;
}

// WebKitGTK reports Shift+Tab with the key "Unidentified" (GDK calls it ISO_Left_Tab), so Tab is
// also known by its physical key.
const isTabKey = (event: ShortcutKeyEvent) => event.key === "Tab" || event.code === "Tab";

export function workspaceShortcut(event: ShortcutKeyEvent, situation: ShortcutSituation): HandledShortcut | null {
  if (event.key === "F1") return { action: situation.settingsOpen ? null : "help" };
  if (situation.insideModalDialog || !(event.ctrlKey || event.metaKey)) return null;
  const key = event.key.toLowerCase();
  if (key === "z" || key === "y") {
    const redo = key === "y" || event.shiftKey;
    // In an input field the field's own undo runs. It is run here, with the key taken, because
    // a key the page leaves alone also reaches the native menu's Undo and would undo twice.
    if (situation.fromInputElement) return { action: redo ? "fieldRedo" : "fieldUndo" };
    if (situation.sourceMode) return { action: redo ? "sourceRedo" : "sourceUndo" };
    return null;
  }
  if (key === "w" && !event.shiftKey && situation.hasActiveTab) return { action: "closeTab" };
  if (isTabKey(event) && situation.tabCount > 1) return { action: event.shiftKey ? "previousTab" : "nextTab" };
  if (key === "n" && !event.shiftKey) return { action: "new" };
  if (key === "o" && !event.shiftKey) return { action: "open" };
  if (key === "s") return { action: event.shiftKey ? "saveAs" : "save" };
  if (key === "r" && event.altKey) return { action: "reload" };
  return null;
}

/** Whether the event's target sits inside an open native modal dialog element. */
export function isInsideModalDialog(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest("dialog[open]") !== null;
}

/** Whether the event's target is a single-line input field (the source text area is not one). */
export function isInputElement(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement;
}
