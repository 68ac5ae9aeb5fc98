// The one controller of the workspace: it owns the workspace's state for the life of the page,
// builds the flow context the document flows receive, and listens to the window (drops, focus,
// visibility, keys) for as long as the workspace exists.
import type { Editor } from "@tiptap/react";
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { getEditorHtml, setDocumentSwitching, setEditorHtml } from "../../editor/editorSession";
import { useVelluxEditor } from "../../editor/useVelluxEditor";
import { getLaunchArgs } from "../../host/commands";
import { onWindowDragDrop, type DragDropEvent } from "../../host/window";
import { loadAppState, withUiState, saveAppState, writeSettings, type AppSettings, type AppState } from "../appState/appState";
import { documentStore, useDocumentStore } from "../documentStore";
import { createUntitledDocument } from "../flows/documentFlows";
import { createDocumentOperationFlag } from "../flows/documentOperationFlag";
import { createExternalChangeCheck } from "../flows/externalChangeCheck";
import { DISCARD_CHANGES_PROMPT, type FlowContext } from "../flows/flowTypes";
import {
  handleDroppedPaths,
  handleNew,
  handleOpen,
  handleOpenRecent,
  handleReload,
  handleSave,
  handleSaveAs,
  runStartup,
  saveWithNotifications,
} from "../flows/userFlows";
import { useAppUx } from "../prompts/AppUxProvider";
import { documentShortcut, isInsideModalDialog } from "./documentShortcuts";
import { INITIAL_BROWSER_PANEL, toggleBrowserPanel, type BrowserPanelState, type VersionedFolder } from "./browserPanelState";
import { buildFlowContext } from "./flowContext";
import { createSingleDocumentTabs, type TabEntry } from "./singleDocumentTabs";

export type ActiveDialog = "settings" | "help" | "about" | null;

export interface WorkspaceController {
  editor: Editor;
  hasActiveDocument: boolean;
  documentSwitching: boolean;
  /** The active tab's id, or "none": per-document state resets when it changes. */
  documentKey: string;
  tabs: readonly TabEntry[];
  activateTab(id: string): void;
  closeTab(id: string): Promise<void>;
  recentFiles: readonly string[];
  appearanceSettings: AppSettings;
  applySettings(changes: Partial<AppSettings>): boolean;
  isOutlineVisible: boolean;
  outlineSidebarWidth: number;
  handleToggleOutline(): void;
  handleOutlineWidthChange(width: number): void;
  isDragOver: boolean;
  activeDialog: ActiveDialog;
  /** Opens Settings unless a modal dialog is already open in the page. */
  showSettings(): void;
  showHelp(): void;
  showAbout(): void;
  closeDialog(): void;
  isBrowserVisible: boolean;
  selectedBrowserFolder: string | null;
  browserLocation: VersionedFolder | null;
  folderRefresh: VersionedFolder | null;
  handleSelectBrowserFolder(folder: string | null): void;
  handleToggleBrowser(): void;
  handleNew(): Promise<void>;
  handleOpen(): Promise<void>;
  handleOpenRecent(path: string): Promise<void>;
  handleSave(): Promise<void>;
  handleSaveAs(): Promise<void>;
  handleReload(): Promise<void>;
  /** The latest flow context, for the parts of the workspace that run flows of their own. */
  flowContext: FlowContext;
}

export function useWorkspaceController(): WorkspaceController {
  const ux = useAppUx();
  const editor = useVelluxEditor();
  const [appState, setAppState] = useState<AppState>(() => loadAppState());
  const [isDragOver, setIsDragOver] = useState(false);
  const [activeDialog, setActiveDialog] = useState<ActiveDialog>(null);
  const [browserPanel, setBrowserPanel] = useState<BrowserPanelState>(INITIAL_BROWSER_PANEL);
  const hasActiveDocument = useDocumentStore((state) => state.hasActiveDocument);

  const flag = useMemo(createDocumentOperationFlag, []);

  // The flow context and the tab layer refer to each other (closing a document runs the Save
  // flow); the context is read through a ref so both can be built once.
  const contextRef = useRef<FlowContext | null>(null);
  const tabs = useMemo(
    () =>
      createSingleDocumentTabs({
        editor: { getEditorHtml, loadEditorHtml: setEditorHtml, setDocumentSwitching },
        flag,
        confirmDiscard: () => ux.confirm(DISCARD_CHANGES_PROMPT),
        requestSaveChanges: () => ux.requestSaveChanges(),
        saveWithNotifications: () => saveWithNotifications(contextRef.current!),
        createUntitledDocument,
      }),
    [flag, ux],
  );
  const tabState = useSyncExternalStore(tabs.subscribe, tabs.getState, tabs.getState);
  useEffect(() => tabs.followStore(), [tabs]);

  const context = useMemo(() => buildFlowContext(tabs, ux.notify, setAppState), [tabs, ux]);
  contextRef.current = context;

  const handlers = useMemo(
    () => ({
      handleNew: () => handleNew(context),
      handleOpen: () => handleOpen(context),
      handleOpenRecent: (path: string) => handleOpenRecent(context, path),
      handleSave: () => handleSave(context, flag),
      handleSaveAs: () => handleSaveAs(context, flag),
      handleReload: () => handleReload(context, flag),
    }),
    [context, flag],
  );

  // Start-up runs once per page, as soon as the editor exists.
  const startupDone = useRef(false);
  useEffect(() => {
    if (startupDone.current) return;
    startupDone.current = true;
    void runStartup(context, getLaunchArgs, appState);
  }, [context, appState]);

  useEffect(() => {
    const onDragDrop = (event: DragDropEvent) => {
      if (event.type === "enter") setIsDragOver(true);
      else if (event.type === "leave") setIsDragOver(false);
      else if (event.type === "drop") {
        setIsDragOver(false);
        void handleDroppedPaths(context, event.paths);
      }
    };
    let stop: () => void = () => undefined;
    try {
      stop = onWindowDragDrop(onDragDrop);
    } catch {
      // Without drag-and-drop events the window simply accepts no drops.
    }
    return () => stop();
  }, [context]);

  useEffect(() => {
    const check = createExternalChangeCheck();
    const onFocus = () => void check();
    const onVisibility = () => {
      if (document.visibilityState === "visible") void check();
    };
    window.addEventListener("focus", onFocus);
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      window.removeEventListener("focus", onFocus);
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const shortcut = documentShortcut({
        key: event.key,
        ctrlKey: event.ctrlKey,
        metaKey: event.metaKey,
        shiftKey: event.shiftKey,
        altKey: event.altKey,
        insideModalDialog: isInsideModalDialog(event.target),
      });
      if (!shortcut) return;
      event.preventDefault();
      const run = {
        new: handlers.handleNew,
        open: handlers.handleOpen,
        save: handlers.handleSave,
        saveAs: handlers.handleSaveAs,
        reload: handlers.handleReload,
      }[shortcut];
      void run();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [handlers]);

  const adopt = useCallback((next: AppState) => {
    try {
      saveAppState(next);
    } catch {
      // The layout choice still applies for this session; it is simply not remembered.
    }
    setAppState(next);
  }, []);

  const applySettings = useCallback((changes: Partial<AppSettings>) => {
    const next = writeSettings(changes);
    if (!next) return false;
    setAppState(next);
    setActiveDialog(null);
    return true;
  }, []);

  const showSettings = useCallback(() => {
    if (document.querySelector("dialog[open]")) return;
    setActiveDialog("settings");
  }, []);

  const activeTab = tabState.tabs.find((tab) => tab.active);
  return {
    editor,
    hasActiveDocument,
    documentSwitching: tabState.documentSwitching,
    documentKey: activeTab?.id ?? "none",
    tabs: tabState.tabs,
    activateTab: tabs.activateTab,
    closeTab: tabs.closeTab,
    recentFiles: appState.recentFiles,
    appearanceSettings: appState.settings,
    applySettings,
    isOutlineVisible: appState.ui.isOutlineVisible,
    outlineSidebarWidth: appState.ui.outlineSidebarWidth,
    handleToggleOutline: () => adopt(withUiState(appState, { isOutlineVisible: !appState.ui.isOutlineVisible })),
    handleOutlineWidthChange: (width: number) => adopt(withUiState(appState, { outlineSidebarWidth: width })),
    isDragOver,
    activeDialog,
    showSettings,
    showHelp: () => setActiveDialog("help"),
    showAbout: () => setActiveDialog("about"),
    closeDialog: () => setActiveDialog(null),
    ...browserPanel,
    handleSelectBrowserFolder: (folder: string | null) => setBrowserPanel((state) => ({ ...state, selectedBrowserFolder: folder })),
    handleToggleBrowser: () => setBrowserPanel((state) => toggleBrowserPanel(state, documentStore.getState().currentFilePath)),
    ...handlers,
    flowContext: context,
  };
}
