// Closing a tab: a Modified tab asks Save / Discard / Cancel first, and the document operation
// flag is held for the whole close. When the active tab goes, the tab at its place takes over.
import type { TabActivation } from "./tabActivation";
import type { TabLayerDependencies } from "./tabDependencies";
import type { TabLoading } from "./tabLoading";
import { successorAfterClose } from "./tabList";
import type { TabRecords } from "./tabRecords";

/** Taking tabs away. */
export interface TabClosing {
  /**
   * Closes a tab after the save question when it is Modified; refused while another operation runs.
   * Closing the tab of a file being opened gives the load up (a reloading tab keeps its document).
   */
  closeTab(id: string): Promise<void>;
  /** Takes a tab out of the list; when it was active, its successor is shown, or `whenNoneRemain` runs. */
  removeTab(id: string, whenNoneRemain: () => void): void;
  /** Whether a tab's snapshot is Modified. */
  isTabModified(id: string): boolean;
  /** Runs the Save flow on the shown tab; answers true when it is Saved now, and keeps that in its snapshot. */
  saveShownTab(): Promise<boolean>;
}

type ClosingDependencies = Pick<
  TabLayerDependencies,
  "editor" | "source" | "document" | "flag" | "requestSaveChanges" | "saveWithNotifications"
>;

/** Closing over the tab records. */
export function createTabClosing(
  records: TabRecords,
  deps: ClosingDependencies,
  activation: TabActivation,
  loading: TabLoading,
): TabClosing {
  const isTabModified = (id: string) => records.snapshots.get(id)?.document.isDirty ?? false;

  function removeTab(id: string, whenNoneRemain: () => void): void {
    const wasActive = id === records.activeId;
    const index = records.state().tabs.findIndex((tab) => tab.id === id);
    records.snapshots.delete(id);
    records.publish({ tabs: records.state().tabs.filter((tab) => tab.id !== id) });
    if (!wasActive) return;
    records.activeId = null;
    const successor = successorAfterClose(records.state().tabs, index);
    if (successor !== null) activation.show(successor);
    else whenNoneRemain();
  }

  async function saveShownTab(): Promise<boolean> {
    await deps.saveWithNotifications();
    if (deps.document.read().isDirty) return false;
    activation.storeActiveSnapshot();
    return true;
  }

  // The last tab is gone: the editors and the store go back to no document (the start screen).
  const showNoDocument = () => {
    deps.editor.invalidateConversions();
    deps.document.reset();
    deps.source.setMode(false);
    deps.source.reset("");
    deps.editor.loadEditorHtml("<p></p>");
  };

  async function closeTab(id: string): Promise<void> {
    if (records.state().loading?.id === id) {
      loading.cancel();
      return;
    }
    if (deps.flag.isSet() || !records.snapshots.has(id)) return;
    // The flag is held for the whole close, so no other operation can change the active document
    // while the question is open or the save runs.
    deps.flag.set();
    try {
      if (id === records.activeId) activation.storeActiveSnapshot();
      if (isTabModified(id)) {
        const choice = await deps.requestSaveChanges();
        if (choice === "cancel") return;
        if (choice === "save") {
          // The tab is saved where it can be seen, and the tab that was active comes back after.
          const previous = records.activeId;
          activation.activate(id, true);
          const saved = await saveShownTab();
          activation.returnTo(previous, id);
          if (!saved) return;
        }
      }
      removeTab(id, showNoDocument);
    } finally {
      deps.flag.clear();
    }
  }

  return { closeTab, removeTab, isTabModified, saveShownTab };
}
