// The keyboard shortcuts of the document flows, read from one key-down event. The key is compared
// in lower case so Shift does not change the letter; other modifiers are not checked.

export type DocumentShortcut = "new" | "open" | "save" | "saveAs" | "reload";

export interface ShortcutKeyEvent {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  /** The event comes from inside an open modal dialog. */
  insideModalDialog: boolean;
}

export function documentShortcut(event: ShortcutKeyEvent): DocumentShortcut | null {
  if (event.insideModalDialog || !(event.ctrlKey || event.metaKey)) return null;
  const key = event.key.toLowerCase();
  if (key === "n" && !event.shiftKey) return "new";
  if (key === "o" && !event.shiftKey) return "open";
  if (key === "s") return event.shiftKey ? "saveAs" : "save";
  if (key === "r" && event.altKey) return "reload";
  return null;
}

/** Whether the event's target sits inside an open native modal dialog element. */
export function isInsideModalDialog(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest("dialog[open]") !== null;
}
