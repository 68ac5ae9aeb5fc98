// The Markdown source editor's state: its text, its own undo and redo history, the caret and the
// scroll offset. The transitions are pure; `sourceStore.ts` holds the one live instance.

/** Undo steps the source history keeps; older ones are dropped. */
export const SOURCE_HISTORY_LIMIT = 200;

/** What a tab keeps of the source editor while another tab is shown. */
export interface SourceSnapshot {
  readonly mode: boolean;
  readonly text: string;
  readonly past: readonly string[];
  readonly future: readonly string[];
  readonly cursor: number;
  readonly scrollTop: number;
}

export interface SourceState extends SourceSnapshot {
  /** Advances on every change of `text`. */
  readonly revision: number;
  /** Advances when a different text is loaded; the text area then re-applies caret and scroll. */
  readonly documentRevision: number;
  /** Whether the text area takes the focus when that text is loaded. */
  readonly focusOnLoad: boolean;
}

export const INITIAL_SOURCE_STATE: SourceState = Object.freeze({
  mode: false,
  text: "",
  past: [],
  future: [],
  cursor: 0,
  scrollTop: 0,
  revision: 0,
  documentRevision: 0,
  focusOnLoad: true,
});

/** Source text holds LF line ends only. */
export function toLineFeeds(text: string): string {
  return text.replace(/\r\n?/g, "\n");
}

function withText(state: SourceState, text: string, past: readonly string[], future: readonly string[]): SourceState {
  return { ...state, text, past, future, revision: state.revision + 1 };
}

/** The user edited: one undo step, and the redo history is gone. Unchanged text changes nothing. */
export function changeSource(state: SourceState, text: string): SourceState {
  if (text === state.text) return state;
  const past = [...state.past, state.text];
  if (past.length > SOURCE_HISTORY_LIMIT) past.splice(0, past.length - SOURCE_HISTORY_LIMIT);
  return withText(state, text, past, []);
}

/** Loads a text with a fresh history, caret and scroll at the start. */
export function resetSource(state: SourceState, text: string): SourceState {
  return {
    ...withText(state, toLineFeeds(text), [], []),
    cursor: 0,
    scrollTop: 0,
    documentRevision: state.documentRevision + 1,
    focusOnLoad: true,
  };
}

export function undoSource(state: SourceState): SourceState {
  if (state.past.length === 0) return state;
  const previous = state.past[state.past.length - 1];
  return withText(state, previous, state.past.slice(0, -1), [...state.future, state.text]);
}

export function redoSource(state: SourceState): SourceState {
  if (state.future.length === 0) return state;
  const next = state.future[state.future.length - 1];
  return withText(state, next, [...state.past, state.text], state.future.slice(0, -1));
}

export function captureSource(state: SourceSnapshot): SourceSnapshot {
  const { mode, text, past, future, cursor, scrollTop } = state;
  return { mode, text, past, future, cursor, scrollTop };
}

/**
 * Puts a tab's source state back. `focusOnLoad` false leaves the focus where it is (a tab shown
 * from the tab strip's keyboard keeps the focus on the strip).
 */
export function restoreSource(state: SourceState, snapshot: SourceSnapshot, focusOnLoad = true): SourceState {
  return {
    ...captureSource(snapshot),
    revision: state.revision + 1,
    documentRevision: state.documentRevision + 1,
    focusOnLoad,
  };
}

export function reportSourceCursor(state: SourceState, cursor: number, scrollTop: number): SourceState {
  if (state.cursor === cursor && state.scrollTop === scrollTop) return state;
  return { ...state, cursor, scrollTop };
}

export function setSourceMode(state: SourceState, mode: boolean): SourceState {
  return state.mode === mode ? state : { ...state, mode };
}

export const canUndoSource = (state: SourceState) => state.past.length > 0;
export const canRedoSource = (state: SourceState) => state.future.length > 0;
