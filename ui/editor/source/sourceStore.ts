// The live source editor state of an editor session. Every operation that puts a new text in
// place hands it to the source-text rule, so the store's Markdown and Modified state follow each
// keystroke; restoring a tab does not, since the tab brings its own store fields along.
import { createListenerSet } from "../../common/listenerSet";
import {
  captureSource,
  changeSource,
  INITIAL_SOURCE_STATE,
  redoSource,
  reportSourceCursor,
  resetSource,
  restoreSource,
  setSourceMode,
  undoSource,
  type SourceSnapshot,
  type SourceState,
} from "./sourceState";

/** The live source editor state and its operations. */
export interface SourceStore {
  getState(): SourceState;
  subscribe(listener: () => void): () => void;
  change(text: string): void;
  reset(text: string): void;
  undo(): void;
  redo(): void;
  capture(): SourceSnapshot;
  /** Puts a tab's state back; the text area takes the focus unless `focusOnLoad` is false. */
  restore(snapshot: SourceSnapshot, focusOnLoad?: boolean): void;
  reportCursor(cursor: number, scrollTop: number): void;
  setMode(on: boolean): void;
}

/** The source editor's state; `applyText` is the source-text rule every new text goes through. */
export function createSourceStore(applyText: (text: string) => void): SourceStore {
  let state = INITIAL_SOURCE_STATE;
  const listeners = createListenerSet();

  const commit = (next: SourceState, apply: boolean) => {
    if (next === state) return;
    const textChanged = next.revision !== state.revision;
    state = next;
    if (apply && textChanged) applyText(next.text);
    listeners.notify();
  };

  return {
    getState: () => state,
    subscribe: listeners.subscribe,
    change: (text) => commit(changeSource(state, text), true),
    reset: (text) => commit(resetSource(state, text), true),
    undo: () => commit(undoSource(state), true),
    redo: () => commit(redoSource(state), true),
    capture: () => captureSource(state),
    restore: (snapshot, focusOnLoad) => commit(restoreSource(state, snapshot, focusOnLoad), false),
    reportCursor: (cursor, scrollTop) => commit(reportSourceCursor(state, cursor, scrollTop), false),
    setMode: (on) => commit(setSourceMode(state, on), false),
  };
}
