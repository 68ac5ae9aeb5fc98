// The menu bar, the window title, the close guard and the workspace's keys, wired to the
// controller's handlers.
import { useRef } from "react";
import type { DocumentOperationFlag } from "../flows/flowTypes";
import type { Notify } from "../prompts/promptTypes";
import type { MenuAction, MenuInputs } from "./applicationMenu";
import { runEditHistory } from "./editUndo";
import { useApplicationMenu } from "./useApplicationMenu";
import { useWindowCloseGuard } from "./useWindowCloseGuard";
import { useWindowTitle } from "./useWindowTitle";
import { useWorkspaceShortcuts } from "./useWorkspaceShortcuts";
import type { ShortcutAction } from "./workspaceShortcuts";

export interface WorkspaceCommands {
  handleNew(): void;
  handleOpen(): void;
  handleOpenRecent(path: string): void;
  handleSave(): void;
  handleSaveAs(): void;
  handleReload(): void;
  handleExportHtml?(): void;
  handleExportPdf?(): void;
  toggleSource(): void;
  handleToggleBrowser(): void;
  handleToggleOutline(): void;
  showSettings(): void;
  showHelp(): void;
  showAbout(): void;
  closeDialog(): void;
  sourceUndo(): void;
  sourceRedo(): void;
  editorUndo(): void;
  editorRedo(): void;
  closeActiveTab(): void;
  cycleTabs(direction: 1 | -1): void;
  askAboutUnsavedWork(): Promise<boolean>;
}

export interface WorkspaceMenuOptions {
  inputs: MenuInputs;
  tabCount: number;
  hasActiveTab: boolean;
  flag: DocumentOperationFlag;
  notify: Notify;
  commands: WorkspaceCommands;
}

export function findEvent(withReplace: boolean): CustomEvent<boolean> {
  return new CustomEvent("vellux:find", { detail: withReplace });
}

export function useWorkspaceMenu(options: WorkspaceMenuOptions): void {
  const latest = useRef(options);
  latest.current = options;
  const commands = () => latest.current.commands;

  const editHistory = (direction: "undo" | "redo") => {
    const c = commands();
    runEditHistory(direction, {
      sourceMode: latest.current.inputs.sourceMode,
      sourceUndo: c.sourceUndo,
      sourceRedo: c.sourceRedo,
      editorUndo: c.editorUndo,
      editorRedo: c.editorRedo,
    });
  };

  useApplicationMenu(options.inputs, (action: MenuAction) => {
    const c = commands();
    switch (action.kind) {
      case "openRecent":
        return c.handleOpenRecent(action.path);
      case "new":
        return c.handleNew();
      case "open":
        return c.handleOpen();
      case "save":
        return c.handleSave();
      case "saveAs":
        return c.handleSaveAs();
      case "reload":
        return c.handleReload();
      case "exportHtml":
        return c.handleExportHtml?.();
      case "exportPdf":
        return c.handleExportPdf?.();
      case "undo":
      case "redo":
        return editHistory(action.kind);
      case "find":
      case "replace":
        window.dispatchEvent(findEvent(action.kind === "replace"));
        return;
      case "toggleBrowser":
        return c.handleToggleBrowser();
      case "toggleOutline":
        return c.handleToggleOutline();
      case "toggleSource":
        return c.toggleSource();
      case "settings":
        return c.showSettings();
      case "help":
        return c.showHelp();
      case "about":
        return c.showAbout();
    }
  });

  useWindowTitle();

  useWindowCloseGuard({
    flag: options.flag,
    notify: options.notify,
    closeDialogs: () => commands().closeDialog(),
    askAboutUnsavedWork: () => commands().askAboutUnsavedWork(),
  });

  useWorkspaceShortcuts(
    () => ({
      sourceMode: latest.current.inputs.sourceMode,
      settingsOpen: latest.current.inputs.activeDialog === "settings",
      hasActiveTab: latest.current.hasActiveTab,
      tabCount: latest.current.tabCount,
    }),
    (action: ShortcutAction) => {
      const c = commands();
      const run: Record<ShortcutAction, () => void> = {
        help: c.showHelp,
        sourceUndo: c.sourceUndo,
        sourceRedo: c.sourceRedo,
        fieldUndo: () => editHistory("undo"),
        fieldRedo: () => editHistory("redo"),
        closeTab: c.closeActiveTab,
        nextTab: () => c.cycleTabs(1),
        previousTab: () => c.cycleTabs(-1),
        new: c.handleNew,
        open: c.handleOpen,
        saveAs: c.handleSaveAs,
        save: c.handleSave,
        reload: c.handleReload,
      };
      run[action]();
    },
  );
}
