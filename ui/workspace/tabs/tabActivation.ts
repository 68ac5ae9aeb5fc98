// Activation: the live state of the editors, the store and the scroll container is kept as the
// active tab's snapshot, and another tab's snapshot becomes the live state.
import type { ScrollOffsets, TabLayerDependencies, TabSnapshot } from "./tabDependencies";
import { withActive, withUpdatedEntry } from "./tabList";
import type { TabRecords } from "./tabRecords";

/** How an activation treats the focus. */
export interface ActivationOptions {
  /**
   * The document is shown but the focus stays where it is, as when the user moves along the tab
   * strip with the arrow keys; otherwise the shown editor takes it.
   */
  keepFocus?: boolean;
}

/** Moving between tabs. */
export interface TabActivation {
  /** The live state as a snapshot, with the page's scroll offsets unless others are given. */
  liveSnapshot(offsets?: ScrollOffsets): TabSnapshot;
  /** Keeps the live state as the active tab's snapshot and brings its entry up to date. */
  storeActiveSnapshot(): void;
  /** Makes a tab's snapshot the live state; whatever was shown must be stored or given up first. */
  show(id: string, options?: ActivationOptions): void;
  /** Stores the active tab and shows another; refused while a document operation runs, unless forced. */
  activate(id: string, forced: boolean, options?: ActivationOptions): void;
  /** Goes back to the remembered tab after work on another one, when it still exists. */
  returnTo(remembered: string | null, current: string): void;
  /** Keeps the active tab's snapshot and entry in step with the store; answers the unsubscribe. */
  followStore(): () => void;
}

type ActivationDependencies = Pick<
  TabLayerDependencies,
  "editor" | "source" | "scroll" | "document" | "flag" | "onActivated"
>;

/** Activation over the tab records. */
export function createTabActivation(records: TabRecords, deps: ActivationDependencies): TabActivation {
  const liveSnapshot = (offsets: ScrollOffsets = deps.scroll.read()): TabSnapshot => ({
    document: deps.document.read(),
    editorState: deps.editor.captureState(),
    source: deps.source.capture(),
    ...offsets,
  });

  function storeActiveSnapshot(): void {
    const id = records.activeId;
    if (id === null) return;
    const snapshot = liveSnapshot();
    records.snapshots.set(id, snapshot);
    const { currentFilePath, isDirty } = snapshot.document;
    records.publish({ tabs: withUpdatedEntry(records.state().tabs, id, currentFilePath, isDirty) });
  }

  function show(id: string, { keepFocus = false }: ActivationOptions = {}): void {
    const snapshot = records.snapshots.get(id);
    if (!snapshot) return;
    records.activeId = id;
    deps.editor.advanceDocumentSwitchCounter();
    deps.editor.invalidateConversions();
    records.swapping = true;
    try {
      deps.document.write(snapshot.document);
      deps.source.restore(snapshot.source, !keepFocus);
      if (snapshot.editorState) deps.editor.restoreState(snapshot.editorState);
    } finally {
      records.swapping = false;
    }
    deps.scroll.write(snapshot);
    if (!snapshot.source.mode && !keepFocus) deps.editor.focus();
    records.publish({ tabs: withActive(records.state().tabs, id) });
    deps.onActivated?.();
  }

  function activate(id: string, forced: boolean, options?: ActivationOptions): void {
    if (deps.flag.isSet() && !forced) return;
    if (!records.snapshots.has(id) || id === records.activeId) return;
    storeActiveSnapshot();
    show(id, options);
  }

  return {
    liveSnapshot,
    storeActiveSnapshot,
    show,
    activate,
    returnTo(remembered, current) {
      if (remembered !== null && remembered !== current && records.snapshots.has(remembered)) {
        activate(remembered, true);
      }
    },
    followStore() {
      return deps.document.subscribe((next, previous) => {
        if (records.activeId === null || records.intent !== null || records.swapping) return;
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
  };
}
