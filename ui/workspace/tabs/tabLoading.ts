// Loading: while a file is read and converted, its tab shows at once with the file's name and the
// progress, and the user can give the load up. The live editors and store keep the document that
// was shown before, untouched, so giving up only has to show it again.
import { displayName } from "../paths/documentPaths";
import type { LoadWatch } from "../flows/flowTypes";
import type { TabActivation } from "./tabActivation";
import type { TabLayerDependencies } from "./tabDependencies";
import type { LoadingTab, TabRecords } from "./tabRecords";

/** The sign of a running load and its end. */
export interface TabLoading {
  /** Shows the file at this path being opened, in the announced new tab or else the active one. */
  start(path: string): LoadWatch;
  /** The user gives the load up: its sign goes, the tab shown before is back and the operation ends. */
  cancel(): void;
  /** The load ended (its document was filed, or it failed): its sign goes. */
  end(): void;
}

type LoadingDependencies = Pick<TabLayerDependencies, "editor" | "flag" | "newTabId">;

// Progress is drawn in whole percents; finer steps would only draw the same bar again.
const roundedShare = (share: number | null) => (share === null ? null : Math.round(share * 100) / 100);

// A new share is drawn at most this often (the end at once): drawing the workspace for every part of a
// large document read cost the page as much as a fifth of the reading.
const PROGRESS_STEP_MS = 100;

/** Loading over the tab records. */
export function createTabLoading(
  records: TabRecords,
  deps: LoadingDependencies,
  activation: TabActivation,
): TabLoading {
  const newTabId = deps.newTabId ?? (() => crypto.randomUUID());
  // The running load; a watch whose load is no longer this one was cancelled.
  let current: { cancelled: boolean } | null = null;

  const publishLoading = (loading: LoadingTab | null) => records.publish({ loading });

  return {
    start(path) {
      const replacing = records.intent !== "new" && records.activeId !== null;
      // A reload announces no tab; the shown tab is kept now, so that giving up can show it again.
      if (replacing && records.intent === null) activation.storeActiveSnapshot();
      const id = replacing && records.activeId !== null ? records.activeId : newTabId();
      const load = { cancelled: false };
      current = load;
      publishLoading({ id, path, name: displayName(path), progress: null, replacing });
      let drawnAt = -Infinity;
      return {
        progress(share) {
          const loading = records.state().loading;
          if (load.cancelled || loading === null || current !== load) return;
          const progress = roundedShare(share);
          const now = performance.now();
          if (loading.progress === progress || (progress !== 1 && now - drawnAt < PROGRESS_STEP_MS)) return;
          drawnAt = now;
          publishLoading({ ...loading, progress });
        },
        isCancelled: () => load.cancelled,
      };
    },
    cancel() {
      if (current === null) return;
      current.cancelled = true;
      current = null;
      records.intent = null;
      publishLoading(null);
      records.publish({ documentSwitching: false });
      deps.editor.setDocumentSwitching(false);
      // The document area is drawn anew for the tab shown before; its scroll offsets come back too.
      if (records.activeId !== null) activation.show(records.activeId);
      deps.flag.clear();
    },
    end() {
      current = null;
      publishLoading(null);
    },
  };
}
