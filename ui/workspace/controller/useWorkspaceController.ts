// The one controller of the workspace: it owns the workspace's state for the life of the page,
// builds the flow context the document flows receive, and listens to the window (drops, focus,
// visibility, keys) for as long as the workspace exists.
import type { Editor } from "@tiptap/react";
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { useVelluxEditor } from "../../editor/useVelluxEditor";
import type { DragDropEvent } from "../../host/window";
import { loadAppState, withUiState, saveAppState, type AppSettings, type AppState } from "../appState/appState";
import { useDocumentStore } from "../documentStore";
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
import { useEditorZoom, type EditorZoom } from "../appearance/useEditorZoom";
import { useAppUx } from "../prompts/AppUxProvider";
import { useWorkspaceServices } from "../services/WorkspaceServicesProvider";
import { INITIAL_BROWSER_PANEL, toggleBrowserPanel, type BrowserPanelState } from "./browserPanelState";
import { buildFlowContext } from "./flowContext";
import type { OutlineSidebarProps } from "../../editor/outline/OutlineSidebar";
import type { EditorToolbarProps } from "../toolbar/EditorToolbar";
import { useToolbarFormatting } from "../toolbar/useToolbarFormatting";
import { useToolbarHistory } from "../toolbar/useToolbarHistory";
import type { SourceEditorProps } from "../../editor/source/SourceEditor";
import type { ActiveDialog } from "../menu/applicationMenu";
import { askAboutUnsavedWork } from "../menu/unsavedWorkQuestion";
import { useWorkspaceMenu } from "../menu/useWorkspaceMenu";
import type { OpeningPanelProps } from "../layout/OpeningPanel";
import type { StartScreenProps } from "../layout/StartScreen";
import type { TabStripProps } from "../tabs/TabStrip";
import { useWorkspaceTabs } from "../tabs/useWorkspaceTabs";
import { useKeptContentViews, type KeptContentViews } from "../keptContent/useKeptContentViews";

/** The open document's editors, as the editor area shows them. */
export interface OpenDocumentView extends KeptContentViews {
  editor: Editor;
  /** The Markdown source text area's state and handlers; null in formatted editing. */
  source: SourceEditorProps | null;
}

/** What the workspace's parts receive, one record per part. */
export interface WorkspaceController {
  /** Theme and fonts. */
  appearance: AppSettings;
  isDragOver: boolean;
  /** The open document's editors; null while no document is open and the start screen shows. */
  openDocument: OpenDocumentView | null;
  /** The outline sidebar beside the open document; null while it is switched off, in source mode or without a document. */
  outline: OutlineSidebarProps | null;
  /** The file being opened, shown instead of the document or the start screen; null when none is. */
  opening: OpeningPanelProps | null;
  startScreen: StartScreenProps;
  /** The document key: the active tab's id, "none" without a tab. */
  statusBar: { documentKey: string };
  toolbar: EditorToolbarProps;
  tabStrip: TabStripProps;
  /** The editor zoom: its level, the levels and the select operation (the toolbar's zoom select binds to it). */
  zoom: EditorZoom;
}

/**
 * The workspace's state, flows, menu and window listeners for as long as the workspace exists,
 * over the services made at start-up.
 */
export function useWorkspaceController(): WorkspaceController {
  const ux = useAppUx();
  const services = useWorkspaceServices();
  const { store, host } = services;
  const editor = useVelluxEditor(services.session);
  const [appState, setAppState] = useState<AppState>(() => loadAppState());
  const [isDragOver, setIsDragOver] = useState(false);
  // No dialog is drawn yet (see the menu's commands below); the menu and the close guard already
  // follow the open one.
  const [activeDialog, setActiveDialog] = useState<ActiveDialog>(null);
  const [browserPanel, setBrowserPanel] = useState<BrowserPanelState>(INITIAL_BROWSER_PANEL);
  const hasActiveDocument = useDocumentStore(store, (state) => state.hasActiveDocument);
  const zoom = useEditorZoom();

  const flag = useMemo(createDocumentOperationFlag, []);

  // The flow context and the tab layer refer to each other (closing a document runs the Save
  // flow); the context is read through a ref so both can be built once.
  const contextRef = useRef<FlowContext | null>(null);
  const { source, sourceState, tabs, tabState, modeSwitch, reconcile } = useWorkspaceTabs({
    flag,
    ux,
    saveWithNotifications: () => saveWithNotifications(contextRef.current!),
  });

  const context = useMemo(
    () => buildFlowContext(services, tabs, ux, setAppState, reconcile),
    [services, tabs, ux, reconcile],
  );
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
    void runStartup(context, services.earlyLoads?.launchArgs ?? host.getLaunchArgs, appState);
  }, [context, host, services, appState]);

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
      stop = host.onWindowDragDrop(onDragDrop);
    } catch {
      // Without drag-and-drop events the window simply accepts no drops.
    }
    return () => stop();
  }, [context, host]);

  useEffect(() => {
    const check = createExternalChangeCheck({ store, host });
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
  }, [store, host]);

  const adopt = useCallback((next: AppState) => {
    try {
      saveAppState(next);
    } catch {
      // The layout choice still applies for this session; it is simply not remembered.
    }
    setAppState(next);
  }, []);

  const activeTab = tabState.tabs.find((tab) => tab.active);
  const currentFilePath = useDocumentStore(store, (state) => state.currentFilePath);
  const handleToggleOutline = () => adopt(withUiState(appState, { isOutlineVisible: !appState.ui.isOutlineVisible }));
  const handleOutlineWidthChange = (width: number) => adopt(withUiState(appState, { outlineSidebarWidth: width }));
  const handleToggleBrowser = () =>
    setBrowserPanel((state) => toggleBrowserPanel(state, store.getState().currentFilePath));
  const modeSwitchRunning = useSyncExternalStore(modeSwitch.subscribe, modeSwitch.isRunning, modeSwitch.isRunning);
  const highlightReload = useDocumentStore(store, (state) => state.activeDocument.hasExternalChangeWarning);
  const formattingPorts = useMemo(() => ({ ux, flag }), [ux, flag]);
  const formatting = useToolbarFormatting(editor, hasActiveDocument && !sourceState.mode, formattingPorts);
  const history = useToolbarHistory(editor, hasActiveDocument, {
    state: sourceState,
    undo: source.undo,
    redo: source.redo,
  });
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
          isStoreModified: () => store.getState().isDirty,
        }),
    },
  });
  const keptContent = useKeptContentViews(store, sourceState.mode, () => void modeSwitch.toggle());
  return {
    appearance: appState.settings,
    isDragOver,
    openDocument: hasActiveDocument
      ? {
          ...keptContent,
          editor,
          source: sourceState.mode
            ? {
                text: sourceState.text,
                documentRevision: sourceState.documentRevision,
                focusOnLoad: sourceState.focusOnLoad,
                cursor: sourceState.cursor,
                scrollTop: sourceState.scrollTop,
                readOnly: tabState.documentSwitching,
                onChange: source.change,
                onReportCursor: source.reportCursor,
              }
            : null,
        }
      : null,
    outline:
      hasActiveDocument && appState.ui.isOutlineVisible && !sourceState.mode
        ? {
            editor,
            width: appState.ui.outlineSidebarWidth,
            onWidthChange: handleOutlineWidthChange,
            documentKey: activeTab?.id ?? "none",
          }
        : null,
    opening:
      tabState.loading === null
        ? null
        : { name: tabState.loading.name, progress: tabState.loading.progress, onCancel: tabs.cancelLoading },
    startScreen: {
      recentFiles: appState.recentFiles,
      onNew: () => void handlers.handleNew(),
      onOpen: () => void handlers.handleOpen(),
      onOpenRecent: (path) => void handlers.handleOpenRecent(path),
    },
    statusBar: { documentKey: activeTab?.id ?? "none" },
    toolbar: {
      sourceMode: sourceState.mode,
      canToggleSource: hasActiveDocument && !modeSwitchRunning,
      history,
      formatting,
      zoom,
      recentFiles: appState.recentFiles,
      canReload: currentFilePath !== null,
      highlightReload,
      isBrowserVisible: browserPanel.isBrowserVisible,
      isOutlineVisible: appState.ui.isOutlineVisible,
      actions: {
        toggleBrowser: handleToggleBrowser,
        newDocument: () => void handlers.handleNew(),
        open: () => void handlers.handleOpen(),
        openRecent: (path) => void handlers.handleOpenRecent(path),
        reload: () => void handlers.handleReload(),
        save: () => void handlers.handleSave(),
        saveAs: () => void handlers.handleSaveAs(),
        toggleSource: () => void modeSwitch.toggle(),
        toggleOutline: handleToggleOutline,
      },
    },
    tabStrip: {
      tabs: tabState.tabs,
      loading: tabState.loading,
      onActivate: tabs.activateTab,
      onClose: (id) => void tabs.closeTab(id),
    },
    zoom,
  };
}
