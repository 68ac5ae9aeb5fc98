// The records every piece of the tab layer works on: a snapshot per tab, the active tab, where the
// next document goes, and the published tab list the strip draws.
import { createListenerSet } from "../../common/listenerSet";
import type { TabSnapshot } from "./tabDependencies";
import type { TabEntry } from "./tabList";

/** Where the next document put into the editor goes: a new tab, the active tab, or nothing announced. */
export type TabIntent = "new" | "replace" | null;

/** A file being opened: the tab it goes to and how far the load is. */
export interface LoadingTab {
  /** A new tab's id, or the active tab's when its document is read again. */
  readonly id: string;
  readonly path: string;
  readonly name: string;
  /** The share done, from 0 to 1; null while it cannot be measured. */
  readonly progress: number | null;
  /** The load replaces the document of the existing tab `id` (Reload). */
  readonly replacing: boolean;
}

/** What the strip and the editors read of the tabs. */
export interface TabLayerState {
  readonly tabs: readonly TabEntry[];
  /** A flow announced a document; the editors are read-only until it is filed or given up. */
  readonly documentSwitching: boolean;
  /** The file being opened, shown in its tab and in the document area until it is filed or given up. */
  readonly loading: LoadingTab | null;
}

/** The tab layer's own state, shared by its pieces. */
export interface TabRecords {
  readonly snapshots: Map<string, TabSnapshot>;
  activeId: string | null;
  intent: TabIntent;
  /** Set while a snapshot is written back: the store then changes without the user editing. */
  swapping: boolean;
  state(): TabLayerState;
  /** Replaces parts of the published state; the listeners hear of it only when something changed. */
  publish(next: Partial<TabLayerState>): void;
  subscribe(listener: () => void): () => void;
}

/** Empty records: no tab, nothing announced. */
export function createTabRecords(): TabRecords {
  let state: TabLayerState = { tabs: [], documentSwitching: false, loading: null };
  const listeners = createListenerSet();
  return {
    snapshots: new Map(),
    activeId: null,
    intent: null,
    swapping: false,
    state: () => state,
    publish(next) {
      const merged = { ...state, ...next };
      if (
        merged.tabs === state.tabs &&
        merged.documentSwitching === state.documentSwitching &&
        merged.loading === state.loading
      ) {
        return;
      }
      state = merged;
      listeners.notify();
    },
    subscribe: listeners.subscribe,
  };
}
