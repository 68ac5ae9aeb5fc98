// The tabs of the workspace. There is one formatted editor, one source editor and one document
// store; a tab keeps a snapshot of everything that belongs to its document (store fields, the
// editor's whole state with its undo history, the source editor's state, the scroll offsets) and
// writes it back into the live objects when it becomes active. The layer is made of its pieces:
// the records (tabRecords), activation (tabActivation), filing a document into a tab (tabFiling),
// closing (tabClosing) and renames and deletions (tabPathChanges).
import { createTabActivation, type ActivationOptions } from "./tabActivation";
import { createTabClosing } from "./tabClosing";
import type { StartLoading } from "../flows/flowTypes";
import type { TabLayerDependencies } from "./tabDependencies";
import { createTabFiling } from "./tabFiling";
import { createTabLoading } from "./tabLoading";
import { holdsPath, neighbourTab } from "./tabList";
import { createTabPathChanges } from "./tabPathChanges";
import { createTabRecords, type TabLayerState } from "./tabRecords";

export type { TabLayerState } from "./tabRecords";
export type { ActivationOptions } from "./tabActivation";

/** What the unsaved-work question of the window close walks over. */
export interface TabWalker {
  tabIds(): string[];
  activeTabId(): string | null;
  storeActiveSnapshot(): void;
  isTabModified(id: string): boolean;
  /** Activates even while the document operation flag is set. */
  activateForced(id: string): void;
}

/** The tabs as the workspace uses them: the strip, the flows and the window close. */
export interface TabLayer extends TabWalker {
  getState(): TabLayerState;
  subscribe(listener: () => void): () => void;
  getEditorHtml(): string | null;
  setEditorHtml(html: string): void;
  /** Whether a tab other than the active one holds the path. */
  isPathOpen(path: string): boolean;
  activateOpenPath(path: string): boolean;
  beginNewTab(): boolean;
  /** As `beginNewTab`, but the next document replaces the active tab's document. */
  beginReplaceTab(): boolean;
  finishNewTab(): void;
  /** Shows the file being opened in its tab and the document area; answers the load's watch. */
  startLoading: StartLoading;
  /** The user gives up the file being opened (the Cancel button). */
  cancelLoading(): void;
  /** Takes the sign of a load away that ended without a document (a failed reload). */
  endLoading(): void;
  confirmDiscardChanges(): Promise<boolean>;
  onPathChanged(oldPath: string, newPath: string): void;
  beforeDeletePath(path: string): Promise<boolean>;
  onDeletedPath(path: string): void;
  /** Shows the tab, unless a document operation runs; see `ActivationOptions` for the focus. */
  activateTab(id: string, options?: ActivationOptions): void;
  closeTab(id: string): Promise<void>;
  /** Ctrl+Tab (1) and Ctrl+Shift+Tab (-1). */
  cycleTabs(direction: 1 | -1): void;
  /** Keeps the active tab's snapshot and entry in step with the store; returns the unsubscribe. */
  followStore(): () => void;
}

/** A tab layer with no tabs, over the page's live objects. */
export function createTabLayer(deps: TabLayerDependencies): TabLayer {
  const records = createTabRecords();
  const activation = createTabActivation(records, deps);
  const loading = createTabLoading(records, deps, activation);
  const filing = createTabFiling(records, deps, activation, loading);
  const closing = createTabClosing(records, deps, activation, loading);
  const pathChanges = createTabPathChanges(records, deps, { activation, filing, closing });
  const tabs = () => records.state().tabs;

  return {
    getState: records.state,
    subscribe: records.subscribe,
    getEditorHtml: () => deps.editor.getEditorHtml(),
    setEditorHtml: filing.setEditorHtml,
    isPathOpen: (path) => tabs().some((tab) => tab.id !== records.activeId && holdsPath(tab, path)),
    activateOpenPath(path) {
      const tab = tabs().find((entry) => holdsPath(entry, path));
      if (!tab) return false;
      activation.activate(tab.id, false);
      return true;
    },
    beginNewTab: () => filing.begin("new"),
    beginReplaceTab: () => filing.begin("replace"),
    finishNewTab: filing.finish,
    startLoading: loading.start,
    cancelLoading: loading.cancel,
    endLoading: loading.end,
    confirmDiscardChanges: filing.confirmDiscardChanges,
    ...pathChanges,
    activateTab: (id, options) => activation.activate(id, false, options),
    closeTab: closing.closeTab,
    cycleTabs(direction) {
      const target = neighbourTab(tabs(), records.activeId, direction);
      if (target !== null) activation.activate(target, false);
    },
    followStore: activation.followStore,
    tabIds: () => tabs().map((tab) => tab.id),
    activeTabId: () => records.activeId,
    storeActiveSnapshot: activation.storeActiveSnapshot,
    isTabModified: closing.isTabModified,
    activateForced: (id) => activation.activate(id, true),
  };
}
