// The one controller of the workspace: it owns the workspace's state for the life of the page,
// builds the flow context the document flows receive, and listens to the window (drops, focus,
// visibility, keys) for as long as the workspace exists.
import type { Editor } from "@tiptap/react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useVelluxEditor } from "../../editor/useVelluxEditor";
import { getLaunchArgs } from "../../host/commands";
import { onWindowDragDrop, type DragDropEvent } from "../../host/window";
import {
  loadAppState,
  withUiState,
  saveAppState,
  writeSettings,
  type AppSettings,
  type AppState,
} from "../appState/appState";
import { documentStore, useDocumentStore } from "../documentStore";
import { createDocumentOperationFlag } from "../flows/documentOperationFlag";
import { createExternalChangeCheck } from "../flows/externalChangeCheck";
import type { FlowContext } from "../flows/flowTypes";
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
import {
  INITIAL_BROWSER_PANEL,
  toggleBrowserPanel,
  type BrowserPanelState,
  type VersionedFolder,
} from "./browserPanelState";
import { buildFlowContext } from "./flowContext";
import { canRedoSource, canUndoSource, type SourceState } from "../../editor/source/sourceState";
import { askAboutUnsavedWork } from "../menu/unsavedWorkQuestion";
import { isStoreModified, useWorkspaceMenu } from "../menu/useWorkspaceMenu";
import type { TabEntry } from "../tabs/tabList";
import { documentTabPort } from "../tabs/tabPorts";
import { useWorkspaceTabs } from "../tabs/useWorkspaceTabs";

export type ActiveDialog = "settings" | "help" | "about" | null;

export interface WorkspaceController {
  editor: Editor;
  hasActiveDocument: boolean;
  documentSwitching: boolean;
  /** The active tab's id, or "none": per-document state resets when it changes. */
  documentKey: string;
  tabs: readonly TabEntry[];
  activateTab(id: string): void;
  /** The Markdown source editor's state and operations (the toolbar's undo and redo in source mode). */
  source: SourceState;
  sourceMode: boolean;
  sourceCanUndo: boolean;
  sourceCanRedo: boolean;
  changeSource(text: string): void;
  reportSourceCursor(cursor: number, scrollTop: number): void;
  undoSource(): void;
  redoSource(): void;
  toggleSource(): Promise<void>;
  switchingMode: boolean;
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
  const documentPort = useMemo(() => documentTabPort(documentStore), []);
  const { source, sourceState, tabs, tabState, modeSwitch, switchingMode, reconcile } = useWorkspaceTabs({
    document: documentPort,
    flag,
    ux,
    saveWithNotifications: () => saveWithNotifications(contextRef.current!),
  });

  const context = useMemo(() => buildFlowContext(tabs, ux.notify, setAppState, reconcile), [tabs, ux, reconcile]);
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
  const currentFilePath = useDocumentStore((state) => state.currentFilePath);
  const handleToggleOutline = () => adopt(withUiState(appState, { isOutlineVisible: !appState.ui.isOutlineVisible }));
  const handleToggleBrowser = () =>
    setBrowserPanel((state) => toggleBrowserPanel(state, documentStore.getState().currentFilePath));
  useWorkspaceMenu({
    inputs: {
      activeDialog,
      currentFilePath,
      hasActiveDocument,
      sourceMode: sourceState.mode,
      recentFiles: appState.recentFiles,
      isOutlineVisible: appState.ui.isOutlineVisible,
      isBrowserVisible: browserPanel.isBrowserVisible,
    },
    tabCount: tabState.tabs.length,
    hasActiveTab: activeTab !== undefined,
    flag,
    notify: ux.notify,
    commands: {
      handleNew: () => void handlers.handleNew(),
      handleOpen: () => void handlers.handleOpen(),
      handleOpenRecent: (path) => void handlers.handleOpenRecent(path),
      handleSave: () => void handlers.handleSave(),
      handleSaveAs: () => void handlers.handleSaveAs(),
      handleReload: () => void handlers.handleReload(),
      toggleSource: () => void modeSwitch.toggle(),
      handleToggleBrowser,
      handleToggleOutline,
      // The Settings, Help and About dialogs are not drawn yet: until they are, their menu items
      // and F1 do nothing, or the menus would stay disabled behind a dialog nobody can close.
      showSettings: () => undefined,
      showHelp: () => undefined,
      showAbout: () => undefined,
      closeDialog: () => setActiveDialog(null),
      sourceUndo: source.undo,
      sourceRedo: source.redo,
      editorUndo: () => editor.commands.undo(),
      editorRedo: () => editor.commands.redo(),
      closeActiveTab: () => {
        if (activeTab) void tabs.closeTab(activeTab.id);
      },
      cycleTabs: tabs.cycleTabs,
      askAboutUnsavedWork: () =>
        askAboutUnsavedWork({
          tabs,
          flag,
          requestSaveChanges: () => ux.requestSaveChanges(),
          saveWithNotifications: () => saveWithNotifications(context),
          isStoreModified,
        }),
    },
  });
  return {
    editor,
    hasActiveDocument,
    documentSwitching: tabState.documentSwitching,
    documentKey: activeTab?.id ?? "none",
    tabs: tabState.tabs,
    activateTab: tabs.activateTab,
    closeTab: tabs.closeTab,
    source: sourceState,
    sourceMode: sourceState.mode,
    sourceCanUndo: canUndoSource(sourceState),
    sourceCanRedo: canRedoSource(sourceState),
    changeSource: source.change,
    reportSourceCursor: source.reportCursor,
    undoSource: source.undo,
    redoSource: source.redo,
    toggleSource: modeSwitch.toggle,
    switchingMode,
    recentFiles: appState.recentFiles,
    appearanceSettings: appState.settings,
    applySettings,
    isOutlineVisible: appState.ui.isOutlineVisible,
    outlineSidebarWidth: appState.ui.outlineSidebarWidth,
    handleToggleOutline,
    handleOutlineWidthChange: (width: number) => adopt(withUiState(appState, { outlineSidebarWidth: width })),
    isDragOver,
    activeDialog,
    showSettings,
    showHelp: () => setActiveDialog("help"),
    showAbout: () => setActiveDialog("about"),
    closeDialog: () => setActiveDialog(null),
    ...browserPanel,
    handleSelectBrowserFolder: (folder: string | null) =>
      setBrowserPanel((state) => ({ ...state, selectedBrowserFolder: folder })),
    handleToggleBrowser,
    ...handlers,
    flowContext: context,
  };
}
