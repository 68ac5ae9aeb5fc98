// The workspace's tab members while it shows one document at a time: every document a flow puts
// into the editor replaces the current one, which is therefore the only "tab". Because nothing
// keeps the replaced document, replacing a Modified one always asks first.
import { createListenerSet } from "../../common/listenerSet";
import type { DocumentStore } from "../documentStore";
import type { DocumentOperationFlag } from "../flows/flowTypes";
import { displayName, isSamePath } from "../paths/documentPaths";
import type { SaveChangesChoice } from "../prompts/promptTypes";

export interface TabEntry {
  readonly id: string;
  readonly path: string | null;
  readonly name: string;
  readonly dirty: boolean;
  readonly active: boolean;
}

export interface TabLayerState {
  readonly tabs: readonly TabEntry[];
  /** A flow announced a new document; the editor is read-only until it ends. */
  readonly documentSwitching: boolean;
}

/** What the tab layer needs of the formatted editor. */
export interface EditorPort {
  getEditorHtml(): string | null;
  /** Loads HTML as a fresh document: new undo history, not a user edit. */
  loadEditorHtml(html: string): void;
  setDocumentSwitching(switching: boolean): void;
  /** Drops the conversion results asked for before another document came in. */
  invalidateConversions(): void;
}

export interface TabLayerDependencies {
  editor: EditorPort;
  store: DocumentStore;
  flag: DocumentOperationFlag;
  confirmDiscard(): Promise<boolean>;
  requestSaveChanges(): Promise<SaveChangesChoice>;
  /** Runs the Save flow's steps with its notifications; the caller holds the operation flag. */
  saveWithNotifications(): Promise<void>;
  createUntitledDocument(): string;
  newTabId?: () => string;
}

export interface TabLayer {
  getState(): TabLayerState;
  subscribe(listener: () => void): () => void;
  getEditorHtml(): string | null;
  setEditorHtml(html: string): void;
  isPathOpen(path: string): boolean;
  activateOpenPath(path: string): boolean;
  beginNewTab(): boolean;
  finishNewTab(): void;
  confirmDiscardChanges(): Promise<boolean>;
  onPathChanged(oldPath: string, newPath: string): void;
  beforeDeletePath(path: string): Promise<boolean>;
  onDeletedPath(path: string): void;
  activateTab(id: string): void;
  closeTab(id: string): Promise<void>;
  /** Keeps the tab entry's name and Modified mark in step with the store; returns the unsubscribe. */
  followStore(): () => void;
}

export function createSingleDocumentTabs(deps: TabLayerDependencies): TabLayer {
  const newTabId = deps.newTabId ?? (() => crypto.randomUUID());
  let state: TabLayerState = { tabs: [], documentSwitching: false };
  let intent: "new" | null = null;
  const listeners = createListenerSet();

  const publish = (next: TabLayerState) => {
    if (next.tabs === state.tabs && next.documentSwitching === state.documentSwitching) return;
    state = next;
    listeners.notify();
  };

  const entryFromStore = (id: string): TabEntry => {
    const { currentFilePath, isDirty } = deps.store.getState();
    return { id, path: currentFilePath, name: displayName(currentFilePath), dirty: isDirty, active: true };
  };

  const setSwitching = (switching: boolean) => {
    deps.editor.setDocumentSwitching(switching);
    publish({ ...state, documentSwitching: switching });
  };

  const holdsPath = (path: string) => {
    const { hasActiveDocument, currentFilePath } = deps.store.getState();
    return hasActiveDocument && isSamePath(currentFilePath, path);
  };

  // The loaded document takes the single place; a new document gets a fresh id, so everything
  // that keeps per-document state starts over.
  const fileDocument = () => {
    const id = intent === "new" || state.tabs.length === 0 ? newTabId() : state.tabs[0].id;
    intent = null;
    deps.editor.invalidateConversions();
    publish({ tabs: [entryFromStore(id)], documentSwitching: false });
    deps.editor.setDocumentSwitching(false);
  };

  const closeDocument = () => {
    deps.editor.invalidateConversions();
    deps.store.reset();
    deps.editor.loadEditorHtml("<p></p>");
    publish({ ...state, tabs: [] });
  };

  const isModified = () => deps.store.getState().isDirty;

  const layer: TabLayer = {
    getState: () => state,
    subscribe: listeners.subscribe,
    getEditorHtml: () => deps.editor.getEditorHtml(),
    setEditorHtml(html) {
      deps.editor.loadEditorHtml(html);
      if (intent !== null || state.tabs.length === 0) fileDocument();
    },
    isPathOpen: () => false,
    activateOpenPath: (path) => holdsPath(path),
    beginNewTab() {
      if (deps.flag.isSet()) return false;
      deps.flag.set();
      intent = "new";
      setSwitching(true);
      return true;
    },
    finishNewTab() {
      intent = null;
      setSwitching(false);
      deps.flag.clear();
    },
    confirmDiscardChanges: () => deps.confirmDiscard(),
    onPathChanged() {
      // The store follows a rename through setFilePath; the entry follows the store.
    },
    async beforeDeletePath(path) {
      if (!holdsPath(path) || !isModified()) return true;
      const choice = await deps.requestSaveChanges();
      if (choice === "cancel") return false;
      if (choice === "save") {
        await deps.saveWithNotifications();
        return !isModified();
      }
      return true;
    },
    onDeletedPath(path) {
      if (!holdsPath(path)) return;
      intent = "new";
      layer.setEditorHtml(deps.createUntitledDocument());
    },
    activateTab() {
      // The only document is always the active one.
    },
    async closeTab(id) {
      if (deps.flag.isSet() || state.tabs[0]?.id !== id) return;
      deps.flag.set();
      try {
        if (isModified()) {
          const choice = await deps.requestSaveChanges();
          if (choice === "cancel") return;
          if (choice === "save") {
            await deps.saveWithNotifications();
            if (isModified()) return;
          }
        }
        closeDocument();
      } finally {
        deps.flag.clear();
      }
    },
    followStore() {
      return deps.store.subscribe((next, previous) => {
        const current = state.tabs[0];
        if (!current || intent !== null) return;
        if (next.isDirty === previous.isDirty && next.currentFilePath === previous.currentFilePath) return;
        publish({ ...state, tabs: [entryFromStore(current.id)] });
      });
    },
  };
  return layer;
}
