// Files renamed, moved or deleted elsewhere in the workspace (the file browser): the tabs holding
// them follow, a Modified one is asked about before its file goes, and a tab whose file is gone
// closes.
import { normalizePath, samePath } from "../../common/samePath";
import { baseName } from "../paths/documentPaths";
import type { TabActivation } from "./tabActivation";
import type { TabClosing } from "./tabClosing";
import type { TabLayerDependencies, TabSnapshot } from "./tabDependencies";
import type { TabFiling } from "./tabFiling";
import { holdsPath, withRenamedPath } from "./tabList";
import type { TabRecords } from "./tabRecords";

/** The tabs' part in renames and deletions. */
export interface TabPathChanges {
  /** Every tab holding the old path now holds the new one; content and state stay. */
  onPathChanged(oldPath: string, newPath: string): void;
  /** Asks Save / Discard / Cancel for a Modified tab holding the path; answers whether it may go. */
  beforeDeletePath(path: string): Promise<boolean>;
  /** Closes the tab holding the path; the last one gives way to a new untitled tab. */
  onDeletedPath(path: string): void;
}

type PathChangeDependencies = Pick<
  TabLayerDependencies,
  "editor" | "source" | "document" | "requestSaveChanges" | "createUntitledDocument"
>;

// A snapshot whose document now lives at another path.
function withMovedDocument(snapshot: TabSnapshot, newPath: string): TabSnapshot {
  const { document } = snapshot;
  return {
    ...snapshot,
    document: {
      ...document,
      currentFilePath: newPath,
      activeDocument: { ...document.activeDocument, path: newPath, lastKnownPath: newPath, name: baseName(newPath) },
    },
  };
}

/** Path changes over the tab records. */
export function createTabPathChanges(
  records: TabRecords,
  deps: PathChangeDependencies,
  parts: { activation: TabActivation; filing: TabFiling; closing: TabClosing },
): TabPathChanges {
  const { activation, filing, closing } = parts;
  const tabHolding = (path: string) => records.state().tabs.find((entry) => holdsPath(entry, path));

  return {
    onPathChanged(oldPath, movedTo) {
      const newPath = normalizePath(movedTo);
      for (const [id, snapshot] of records.snapshots) {
        if (!samePath(snapshot.document.currentFilePath, oldPath)) continue;
        records.snapshots.set(id, withMovedDocument(snapshot, newPath));
      }
      records.publish({ tabs: withRenamedPath(records.state().tabs, oldPath, newPath) });
    },
    async beforeDeletePath(path) {
      const tab = tabHolding(path);
      if (!tab) return true;
      if (tab.id === records.activeId) activation.storeActiveSnapshot();
      if (!closing.isTabModified(tab.id)) return true;
      // The question is asked with the tab shown; the tab that was active comes back after.
      const remembered = records.activeId;
      activation.activate(tab.id, true);
      try {
        const choice = await deps.requestSaveChanges();
        if (choice === "cancel") return false;
        return choice === "discard" || (await closing.saveShownTab());
      } finally {
        activation.returnTo(remembered, tab.id);
      }
    },
    onDeletedPath(path) {
      const tab = tabHolding(path);
      if (!tab) return;
      closing.removeTab(tab.id, () => {
        deps.source.setMode(false);
        deps.editor.loadEditorHtml(deps.createUntitledDocument());
        // The empty text is the untitled document's own baseline, so it stays Saved.
        deps.source.reset(deps.document.read().activeDocument.rawLoadedContent);
        filing.fileDocument();
      });
    },
  };
}
