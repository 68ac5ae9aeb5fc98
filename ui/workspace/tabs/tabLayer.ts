// The tabs of the workspace. There is one formatted editor, one source editor and one document
// store; a tab keeps a snapshot of everything that belongs to its document (store fields, the
// editor's whole state with its undo history, the source editor's state, the scroll offsets) and
// writes it back into the live objects when it becomes active.
import type { EditorState } from "@tiptap/pm/state";
import { createListenerSet } from "../../common/listenerSet";
import type { SourceSnapshot } from "../../editor/source/sourceState";
import { baseName } from "../paths/documentPaths";
import { readDocumentFields, type DocumentFields, type DocumentStore } from "../documentStore";
import type { DocumentOperationFlag } from "../flows/flowTypes";
import type { SaveChangesChoice } from "../prompts/promptTypes";
import {
  holdsPath,
  neighbourTab,
  successorAfterClose,
  tabEntry,
  withActive,
  withFiledTab,
  withRenamedPath,
  withUpdatedEntry,
  type TabEntry,
} from "./tabList";

export interface ScrollOffsets {
  readonly scrollTop: number;
  readonly scrollLeft: number;
}

export interface TabSnapshot extends ScrollOffsets {
  readonly document: DocumentFields;
  readonly editorState: EditorState | null;
  readonly source: SourceSnapshot;
}

/** What the tabs need of the formatted editor. */
export interface TabEditorPort {
  getEditorHtml(): string | null;
  /** Loads HTML as a fresh document (see `setEditorHtml` of the editor session). */
  loadEditorHtml(html: string): void;
  captureState(): EditorState | null;
  /** Puts a saved state back unchanged, undo history included, as a programmatic load. */
  restoreState(state: EditorState): void;
  focus(): void;
  setDocumentSwitching(switching: boolean): void;
  advanceDocumentSwitchCounter(): void;
  invalidateConversions(): void;
}

/** What the tabs need of the source editor. */
export interface TabSourcePort {
  capture(): SourceSnapshot;
  restore(snapshot: SourceSnapshot): void;
  reset(text: string): void;
  setMode(on: boolean): void;
}

export interface ScrollPort {
  read(): ScrollOffsets;
  write(offsets: ScrollOffsets): void;
}

export interface TabLayerDependencies {
  editor: TabEditorPort;
  /** The one document store the snapshots are taken from and written back to. */
  store: DocumentStore;
  source: TabSourcePort;
  scroll: ScrollPort;
  flag: DocumentOperationFlag;
  confirmDiscard(): Promise<boolean>;
  requestSaveChanges(): Promise<SaveChangesChoice>;
  /** The Save flow's steps with its notifications; the caller holds the operation flag. */
  saveWithNotifications(): Promise<void>;
  /** Records a new untitled document in the store and answers its editor HTML. */
  createUntitledDocument(): string;
  /** Called after every activation (the toolbar re-reads what it shows). */
  onActivated?(): void;
  newTabId?: () => string;
}

export interface TabLayerState {
  readonly tabs: readonly TabEntry[];
  /** A flow announced a document; the editors are read-only until it is filed or given up. */
  readonly documentSwitching: boolean;
}

/** What the unsaved-work question of the window close walks over. */
export interface TabWalker {
  tabIds(): string[];
  activeTabId(): string | null;
  storeActiveSnapshot(): void;
  isTabModified(id: string): boolean;
  /** Activates even while the document operation flag is set. */
  activateForced(id: string): void;
}

export interface TabLayer extends TabWalker {
  getState(): TabLayerState;
  subscribe(listener: () => void): () => void;
  getEditorHtml(): string | null;
  setEditorHtml(html: string): void;
  isPathOpen(path: string): boolean;
  activateOpenPath(path: string): boolean;
  beginNewTab(): boolean;
  /** As `beginNewTab`, but the next document replaces the active tab's document. */
  beginReplaceTab(): boolean;
  finishNewTab(): void;
  confirmDiscardChanges(): Promise<boolean>;
  onPathChanged(oldPath: string, newPath: string): void;
  beforeDeletePath(path: string): Promise<boolean>;
  onDeletedPath(path: string): void;
  activateTab(id: string): void;
  closeTab(id: string): Promise<void>;
  /** Ctrl+Tab (1) and Ctrl+Shift+Tab (-1). */
  cycleTabs(direction: 1 | -1): void;
  /** Keeps the active tab's snapshot and entry in step with the store; returns the unsubscribe. */
  followStore(): () => void;
}

type TabIntent = "new" | "replace" | null;

// A document just loaded is shown from its start. Its offsets are not read from the page, since
// reading them would lay the whole new document out at once, ahead of its first frame.
const LOADED_DOCUMENT_OFFSETS: ScrollOffsets = { scrollTop: 0, scrollLeft: 0 };

export function createTabLayer(deps: TabLayerDependencies): TabLayer {
  const newTabId = deps.newTabId ?? (() => crypto.randomUUID());
  const snapshots = new Map<string, TabSnapshot>();
  let state: TabLayerState = { tabs: [], documentSwitching: false };
  let activeId: string | null = null;
  let intent: TabIntent = null;
  // Set while snapshots are written back: the store then changes without the user editing.
  let swapping = false;
  const listeners = createListenerSet();

  const publish = (next: Partial<TabLayerState>) => {
    const merged = { ...state, ...next };
    if (merged.tabs === state.tabs && merged.documentSwitching === state.documentSwitching) return;
    state = merged;
    listeners.notify();
  };

  const setSwitching = (switching: boolean) => {
    if (state.documentSwitching === switching) return;
    publish({ documentSwitching: switching });
    deps.editor.setDocumentSwitching(switching);
  };

  const liveSnapshot = (offsets: ScrollOffsets = deps.scroll.read()): TabSnapshot => ({
    document: readDocumentFields(deps.store),
    editorState: deps.editor.captureState(),
    source: deps.source.capture(),
    ...offsets,
  });

  function storeActiveSnapshot(): void {
    if (activeId === null) return;
    const snapshot = liveSnapshot();
    snapshots.set(activeId, snapshot);
    publish({
      tabs: withUpdatedEntry(state.tabs, activeId, snapshot.document.currentFilePath, snapshot.document.isDirty),
    });
  }

  // Activation from its fourth step on: the tab's snapshot becomes the live state.
  function show(id: string): void {
    const snapshot = snapshots.get(id);
    if (!snapshot) return;
    activeId = id;
    deps.editor.advanceDocumentSwitchCounter();
    deps.editor.invalidateConversions();
    swapping = true;
    try {
      deps.store.setState(snapshot.document);
      deps.source.restore(snapshot.source);
      if (snapshot.editorState) deps.editor.restoreState(snapshot.editorState);
    } finally {
      swapping = false;
    }
    deps.scroll.write(snapshot);
    if (!snapshot.source.mode) deps.editor.focus();
    publish({ tabs: withActive(state.tabs, id) });
    deps.onActivated?.();
  }

  function activate(id: string, forced: boolean): void {
    if (deps.flag.isSet() && !forced) return;
    if (!snapshots.has(id) || id === activeId) return;
    storeActiveSnapshot();
    show(id);
  }

  function announce(next: Exclude<TabIntent, null>): void {
    storeActiveSnapshot();
    intent = next;
    setSwitching(true);
  }

  function endIntent(): void {
    intent = null;
    setSwitching(false);
  }

  // The document just put into the editor goes into a tab.
  function fileDocument(): void {
    const path = deps.store.getState().currentFilePath;
    const existing = intent === "new" && path !== null ? state.tabs.find((tab) => holdsPath(tab, path)) : undefined;
    if (existing) {
      // The file is open already: its tab, with its own content and edits, wins over what was read.
      intent = null;
      show(existing.id);
      setSwitching(false);
      return;
    }
    const target = intent === "new" || activeId === null ? newTabId() : activeId;
    intent = null;
    activeId = target;
    deps.editor.invalidateConversions();
    const snapshot = liveSnapshot(LOADED_DOCUMENT_OFFSETS);
    snapshots.set(target, snapshot);
    const { currentFilePath, isDirty } = snapshot.document;
    publish({ tabs: withFiledTab(state.tabs, tabEntry(target, currentFilePath, isDirty, true)) });
    setSwitching(false);
  }

  // The active tab is gone from the list: the tab now at its place takes over, or the start screen.
  function leaveRemovedActiveTab(index: number, whenNoneRemain: () => void): void {
    activeId = null;
    const successor = successorAfterClose(state.tabs, index);
    if (successor !== null) {
      show(successor);
      return;
    }
    whenNoneRemain();
  }

  function removeTab(id: string): number {
    const index = state.tabs.findIndex((tab) => tab.id === id);
    snapshots.delete(id);
    publish({ tabs: state.tabs.filter((tab) => tab.id !== id) });
    return index;
  }

  const isStoreModified = () => deps.store.getState().isDirty;

  const returnTo = (remembered: string | null, current: string) => {
    if (remembered !== null && remembered !== current && snapshots.has(remembered)) activate(remembered, true);
  };

  const layer: TabLayer = {
    getState: () => state,
    subscribe: listeners.subscribe,
    getEditorHtml: () => deps.editor.getEditorHtml(),
    setEditorHtml(html) {
      deps.editor.loadEditorHtml(html);
      if (intent !== null || activeId === null) fileDocument();
    },
    isPathOpen: (path) => state.tabs.some((tab) => tab.id !== activeId && holdsPath(tab, path)),
    activateOpenPath(path) {
      const tab = state.tabs.find((entry) => holdsPath(entry, path));
      if (!tab) return false;
      activate(tab.id, false);
      return true;
    },
    beginNewTab() {
      if (deps.flag.isSet()) return false;
      deps.flag.set();
      announce("new");
      return true;
    },
    beginReplaceTab() {
      if (deps.flag.isSet()) return false;
      deps.flag.set();
      announce(activeId === null ? "new" : "replace");
      return true;
    },
    finishNewTab() {
      endIntent();
      deps.flag.clear();
    },
    // A document bound for a new tab replaces nothing, so there is nothing to discard.
    confirmDiscardChanges: () => (intent === "new" ? Promise.resolve(true) : deps.confirmDiscard()),
    onPathChanged(oldPath, newPath) {
      for (const [id, snapshot] of snapshots) {
        const { document } = snapshot;
        if (
          document.currentFilePath === null ||
          !holdsPath(tabEntry(id, document.currentFilePath, false, false), oldPath)
        )
          continue;
        snapshots.set(id, {
          ...snapshot,
          document: {
            ...document,
            currentFilePath: newPath,
            activeDocument: {
              ...document.activeDocument,
              path: newPath,
              lastKnownPath: newPath,
              name: baseName(newPath),
            },
          },
        });
      }
      publish({ tabs: withRenamedPath(state.tabs, oldPath, newPath) });
    },
    async beforeDeletePath(path) {
      const tab = state.tabs.find((entry) => holdsPath(entry, path));
      if (!tab) return true;
      if (tab.id === activeId) storeActiveSnapshot();
      if (!layer.isTabModified(tab.id)) return true;
      const remembered = activeId;
      activate(tab.id, true);
      const choice = await deps.requestSaveChanges();
      if (choice === "cancel") {
        returnTo(remembered, tab.id);
        return false;
      }
      if (choice === "save") {
        await deps.saveWithNotifications();
        if (isStoreModified()) {
          returnTo(remembered, tab.id);
          return false;
        }
        storeActiveSnapshot();
      }
      returnTo(remembered, tab.id);
      return true;
    },
    onDeletedPath(path) {
      const tab = state.tabs.find((entry) => holdsPath(entry, path));
      if (!tab) return;
      const wasActive = tab.id === activeId;
      const index = removeTab(tab.id);
      if (!wasActive) return;
      leaveRemovedActiveTab(index, () => {
        deps.source.setMode(false);
        deps.editor.loadEditorHtml(deps.createUntitledDocument());
        // The empty text is the untitled document's own baseline, so it stays Saved.
        deps.source.reset(deps.store.getState().activeDocument.rawLoadedContent);
        fileDocument();
      });
    },
    activateTab: (id) => activate(id, false),
    async closeTab(id) {
      if (deps.flag.isSet() || !snapshots.has(id)) return;
      // The flag is held for the whole close, so no other operation can change the active
      // document while the question is open or the save runs.
      deps.flag.set();
      try {
        if (id === activeId) storeActiveSnapshot();
        if (layer.isTabModified(id)) {
          const choice = await deps.requestSaveChanges();
          if (choice === "cancel") return;
          if (choice === "save") {
            const previous = activeId;
            activate(id, true);
            await deps.saveWithNotifications();
            if (isStoreModified()) {
              returnTo(previous, id);
              return;
            }
            storeActiveSnapshot();
            returnTo(previous, id);
          }
        }
        const wasActive = id === activeId;
        const index = removeTab(id);
        if (!wasActive) return;
        leaveRemovedActiveTab(index, () => {
          deps.editor.invalidateConversions();
          deps.store.reset();
          deps.source.setMode(false);
          deps.source.reset("");
          deps.editor.loadEditorHtml("<p></p>");
        });
      } finally {
        deps.flag.clear();
      }
    },
    cycleTabs(direction) {
      const target = neighbourTab(state.tabs, activeId, direction);
      if (target !== null) activate(target, false);
    },
    followStore() {
      return deps.store.subscribe((next, previous) => {
        if (activeId === null || intent !== null || swapping) return;
        if (
          next.isDirty === previous.isDirty &&
          next.currentFilePath === previous.currentFilePath &&
          next.hasActiveDocument === previous.hasActiveDocument &&
          next.currentCanonicalMarkdown === previous.currentCanonicalMarkdown
        ) {
          return;
        }
        storeActiveSnapshot();
      });
    },
    tabIds: () => state.tabs.map((tab) => tab.id),
    activeTabId: () => activeId,
    storeActiveSnapshot,
    isTabModified: (id) => snapshots.get(id)?.document.isDirty ?? false,
    activateForced: (id) => activate(id, true),
  };
  return layer;
}
