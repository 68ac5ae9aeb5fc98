// The native menu bar, described from what it shows: the open dialog, the document, source mode,
// the recent files and the panels. The host installs the description; activations come back by id.
import type { MenuEntry } from "../../host/menu";
import { baseName } from "../paths/documentPaths";

export type ActiveDialog = "settings" | "help" | "about" | null;

export interface MenuInputs {
  activeDialog: ActiveDialog;
  currentFilePath: string | null;
  hasActiveDocument: boolean;
  sourceMode: boolean;
  recentFiles: readonly string[];
  isOutlineVisible: boolean;
  isBrowserVisible: boolean;
}

export type MenuCommand =
  | "new"
  | "open"
  | "save"
  | "saveAs"
  | "reload"
  | "exportHtml"
  | "exportPdf"
  | "undo"
  | "redo"
  | "find"
  | "replace"
  | "toggleBrowser"
  | "toggleOutline"
  | "toggleSource"
  | "settings"
  | "help"
  | "about";

export type MenuAction = { kind: MenuCommand } | { kind: "openRecent"; path: string };

const COMMAND_OF_ID: Readonly<Record<string, MenuCommand>> = {
  "file-new": "new",
  "file-open": "open",
  "file-save": "save",
  "file-save-as": "saveAs",
  "file-reload": "reload",
  "file-export-html": "exportHtml",
  "file-export-pdf": "exportPdf",
  "edit-undo": "undo",
  "edit-redo": "redo",
  "edit-find": "find",
  "edit-replace": "replace",
  "view-toggle-file-browser": "toggleBrowser",
  "view-toggle-outline": "toggleOutline",
  "view-source": "toggleSource",
  "view-settings": "settings",
  "help-guide": "help",
  "help-about": "about",
};

const RECENT_ID = /^recent-(\d+)$/;

/** What an activated item does; a recent file is looked up in the current list. */
export function menuActionFor(id: string, recentFiles: readonly string[]): MenuAction | null {
  const command = COMMAND_OF_ID[id];
  if (command) return { kind: command };
  const recent = RECENT_ID.exec(id);
  const path = recent ? recentFiles[Number(recent[1])] : undefined;
  return path === undefined ? null : { kind: "openRecent", path };
}

const separator: MenuEntry = { kind: "predefined", item: "separator" };

function recentFilesMenu(recentFiles: readonly string[]): MenuEntry {
  const items: MenuEntry[] =
    recentFiles.length === 0
      ? [{ kind: "item", id: "recent-empty", text: "No recent files", enabled: false }]
      : recentFiles.map((path, index) => ({ kind: "item", id: `recent-${index}`, text: baseName(path) }));
  return { kind: "submenu", text: "Recent Files", items };
}

export function buildApplicationMenu(inputs: MenuInputs): MenuEntry[] {
  const noDialog = inputs.activeDialog === null;
  const recent = recentFilesMenu(inputs.recentFiles);
  const file: MenuEntry = {
    kind: "submenu",
    text: "File",
    enabled: noDialog,
    items: [
      { kind: "item", id: "file-new", text: "New", accelerator: "CmdOrCtrl+N" },
      { kind: "item", id: "file-open", text: "Open…", accelerator: "CmdOrCtrl+O" },
      { kind: "item", id: "file-save", text: "Save", accelerator: "CmdOrCtrl+S" },
      { kind: "item", id: "file-save-as", text: "Save As…", accelerator: "CmdOrCtrl+Shift+S" },
      {
        kind: "item",
        id: "file-reload",
        text: "Reload from disk",
        accelerator: "CmdOrCtrl+Alt+R",
        enabled: inputs.currentFilePath !== null,
      },
      separator,
      { kind: "item", id: "file-export-html", text: "Export as HTML…" },
      { kind: "item", id: "file-export-pdf", text: "Export as PDF…" },
      separator,
      recent,
      separator,
      { kind: "predefined", item: "quit" },
    ],
  };
  const edit: MenuEntry = {
    kind: "submenu",
    text: "Edit",
    enabled: noDialog,
    items: [
      { kind: "item", id: "edit-undo", text: "Undo", accelerator: "CmdOrCtrl+Z" },
      { kind: "item", id: "edit-redo", text: "Redo", accelerator: "CmdOrCtrl+Shift+Z" },
      separator,
      { kind: "item", id: "edit-find", text: "Find…", accelerator: "CmdOrCtrl+F" },
      { kind: "item", id: "edit-replace", text: "Find and Replace…", accelerator: "CmdOrCtrl+H" },
      { kind: "predefined", item: "cut" },
      { kind: "predefined", item: "copy" },
      { kind: "predefined", item: "paste" },
      separator,
      { kind: "predefined", item: "selectAll" },
    ],
  };
  const view: MenuEntry = {
    kind: "submenu",
    text: "View",
    enabled: noDialog,
    items: [
      { kind: "check", id: "view-toggle-file-browser", text: "Toggle file browser", checked: inputs.isBrowserVisible },
      { kind: "check", id: "view-toggle-outline", text: "Toggle Outline", checked: inputs.isOutlineVisible },
      {
        kind: "check",
        id: "view-source",
        text: "Markdown source",
        checked: inputs.sourceMode,
        enabled: inputs.hasActiveDocument,
      },
      { kind: "item", id: "view-settings", text: "Settings…" },
    ],
  };
  const help: MenuEntry = {
    kind: "submenu",
    text: "Help",
    enabled: inputs.activeDialog !== "settings",
    items: [
      { kind: "item", id: "help-guide", text: "Help", accelerator: "F1" },
      { kind: "item", id: "help-about", text: "About" },
    ],
  };
  return [file, edit, view, help];
}
