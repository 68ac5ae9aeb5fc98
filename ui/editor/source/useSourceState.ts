import { useSyncExternalStore } from "react";
import type { SourceState } from "./sourceState";
import type { SourceStore } from "./sourceStore";

/** The source editor's state for React components; re-renders on every change. */
export function useSourceState(store: SourceStore): SourceState {
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}
