// The one live source editor state of the workspace. Every operation that puts a new text in
// place hands it to the source-text rule, so the store's Markdown and Modified state follow each
// keystroke; restoring a tab does not, since the tab brings its own store fields along.
import { applySourceMarkdown } from "../conversion";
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

export interface SourceStore {
  getState(): SourceState;
  subscribe(listener: () => void): () => void;
  change(text: string): void;
  reset(text: string): void;
  undo(): void;
  redo(): void;
  capture(): SourceSnapshot;
  restore(snapshot: SourceSnapshot): void;
  reportCursor(cursor: number, scrollTop: number): void;
  setMode(on: boolean): void;
}

export function createSourceStore(applyText: (text: string) => void = applySourceMarkdown): SourceStore {
  let state = INITIAL_SOURCE_STATE;
  const listeners = new Set<() => void>();

  const commit = (next: SourceState, apply: boolean) => {
    if (next === state) return;
    const textChanged = next.revision !== state.revision;
    state = next;
    if (apply && textChanged) applyText(next.text);
    for (const listener of [...listeners]) listener();
  };

  return {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    change: (text) => commit(changeSource(state, text), true),
    reset: (text) => commit(resetSource(state, text), true),
    undo: () => commit(undoSource(state), true),
    redo: () => commit(redoSource(state), true),
    capture: () => captureSource(state),
    restore: (snapshot) => commit(restoreSource(state, snapshot), false),
    reportCursor: (cursor, scrollTop) => commit(reportSourceCursor(state, cursor, scrollTop), false),
    setMode: (on) => commit(setSourceMode(state, on), false),
  };
}
