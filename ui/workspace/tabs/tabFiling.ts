// Filing: a flow announces the document it is about to put into the editor (for a new tab or to
// replace the active tab's), the editors are read-only meanwhile, and the document it puts there
// is filed into its tab. A file that is open already is shown in its own tab instead.
import type { ScrollOffsets, TabLayerDependencies } from "./tabDependencies";
import type { TabActivation } from "./tabActivation";
import type { TabLoading } from "./tabLoading";
import { holdsPath, tabEntry, withFiledTab } from "./tabList";
import type { TabRecords } from "./tabRecords";

/** The announce / put / file sequence of a flow that brings a document. */
export interface TabFiling {
  /** Announces the next document; false while another document operation runs. */
  begin(intent: "new" | "replace"): boolean;
  /** Ends the announcement, whether or not a document came. */
  finish(): void;
  /** Puts HTML into the editor; an announced document, or the first one, is filed into its tab. */
  setEditorHtml(html: string): void;
  /** Files the document just put into the editor into a tab. */
  fileDocument(): void;
  /** The discard question, unless the document goes to a new tab and so replaces nothing. */
  confirmDiscardChanges(): Promise<boolean>;
}

type FilingDependencies = Pick<TabLayerDependencies, "editor" | "document" | "flag" | "confirmDiscard" | "newTabId">;

// A document just loaded is shown from its start. Its offsets are not read from the page, since
// reading them would lay the whole new document out at once, ahead of its first frame.
const LOADED_DOCUMENT_OFFSETS: ScrollOffsets = { scrollTop: 0, scrollLeft: 0 };

/** Filing over the tab records. */
export function createTabFiling(
  records: TabRecords,
  deps: FilingDependencies,
  activation: TabActivation,
  loading: TabLoading,
): TabFiling {
  const newTabId = deps.newTabId ?? (() => crypto.randomUUID());

  const setSwitching = (switching: boolean) => {
    if (records.state().documentSwitching === switching) return;
    records.publish({ documentSwitching: switching });
    deps.editor.setDocumentSwitching(switching);
  };

  function fileDocument(): void {
    const path = deps.document.read().currentFilePath;
    const { tabs } = records.state();
    const existing = records.intent === "new" && path !== null ? tabs.find((tab) => holdsPath(tab, path)) : undefined;
    // The tab shown while the file was being opened becomes the document's tab.
    const placeholder = records.state().loading;
    loading.end();
    if (existing) {
      // The file is open already: its tab, with its own content and edits, wins over what was read.
      records.intent = null;
      activation.show(existing.id);
      setSwitching(false);
      return;
    }
    const isNew = records.intent === "new" || records.activeId === null;
    const target = isNew
      ? placeholder !== null && !placeholder.replacing
        ? placeholder.id
        : newTabId()
      : records.activeId!;
    records.intent = null;
    records.activeId = target;
    deps.editor.invalidateConversions();
    const snapshot = activation.liveSnapshot(LOADED_DOCUMENT_OFFSETS);
    records.snapshots.set(target, snapshot);
    const { currentFilePath, isDirty } = snapshot.document;
    records.publish({ tabs: withFiledTab(records.state().tabs, tabEntry(target, currentFilePath, isDirty, true)) });
    setSwitching(false);
  }

  return {
    begin(intent) {
      if (deps.flag.isSet()) return false;
      deps.flag.set();
      try {
        activation.storeActiveSnapshot();
      } catch (failure) {
        // The operation never starts, so nothing would clear the flag later.
        deps.flag.clear();
        throw failure;
      }
      records.intent = intent === "replace" && records.activeId !== null ? "replace" : "new";
      setSwitching(true);
      return true;
    },
    finish() {
      loading.end();
      records.intent = null;
      setSwitching(false);
      deps.flag.clear();
    },
    setEditorHtml(html) {
      deps.editor.loadEditorHtml(html);
      if (records.intent !== null || records.activeId === null) fileDocument();
    },
    fileDocument,
    confirmDiscardChanges: () => (records.intent === "new" ? Promise.resolve(true) : deps.confirmDiscard()),
  };
}
