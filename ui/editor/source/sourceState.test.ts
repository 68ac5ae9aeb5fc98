import { beforeEach, describe, expect, it } from "vitest";
import { createConversions } from "../conversion/conversions";
import { createDocumentFixture, type DocumentFixture } from "../../testing/editorDocument";
import {
  canRedoSource,
  canUndoSource,
  changeSource,
  INITIAL_SOURCE_STATE,
  redoSource,
  resetSource,
  SOURCE_HISTORY_LIMIT,
  undoSource,
  type SourceState,
} from "./sourceState";
import { createInProcessRunner } from "../conversion/conversionRunner";
import { createSourceStore as createStore, type SourceStore } from "./sourceStore";

const typeEach = (state: SourceState, count: number) => {
  let next = state;
  for (let i = 1; i <= count; i += 1) next = changeSource(next, next.text + "x");
  return next;
};

describe("the source history", () => {
  it("keeps 200 undo steps after 201 edits; the first edit can no longer be undone", () => {
    let state = typeEach(INITIAL_SOURCE_STATE, SOURCE_HISTORY_LIMIT + 1);
    expect(state.past).toHaveLength(200);
    for (let i = 0; i < 200; i += 1) state = undoSource(state);
    expect(state.text).toBe("x");
    expect(canUndoSource(state)).toBe(false);
    expect(undoSource(state)).toBe(state);
    expect(state.future).toHaveLength(200);
  });

  it("undoes and redoes, and typing after an undo empties the redo stack", () => {
    let state = typeEach(INITIAL_SOURCE_STATE, 3);
    state = undoSource(undoSource(state));
    expect(state.text).toBe("x");
    state = redoSource(state);
    expect(state.text).toBe("xx");
    expect(canRedoSource(state)).toBe(true);
    state = changeSource(state, "xxy");
    expect(canRedoSource(state)).toBe(false);
    expect(state.past).toEqual(["", "x", "xx"]);
  });

  it("ignores a change to the same text", () => {
    const state = changeSource(INITIAL_SOURCE_STATE, "a");
    expect(changeSource(state, "a")).toBe(state);
  });

  it("resets to LF text with an empty history and caret and scroll at the start", () => {
    const edited = { ...typeEach(INITIAL_SOURCE_STATE, 2), cursor: 2, scrollTop: 40 };
    const state = resetSource(edited, "a\r\nb\rc\n");
    expect(state).toMatchObject({ text: "a\nb\nc\n", past: [], future: [], cursor: 0, scrollTop: 0 });
    expect(state.documentRevision).toBe(edited.documentRevision + 1);
  });
});

describe("the source store", () => {
  let documentStore: DocumentFixture;
  // The source-text rule as the editor session wires it: the conversions' rule over the store.
  let createSourceStore: () => SourceStore;

  beforeEach(() => {
    documentStore = createDocumentFixture();
    const conversions = createConversions({ store: documentStore, runner: createInProcessRunner() });
    createSourceStore = () => createStore(conversions.applySourceMarkdown);
    documentStore.load("# A\r\n", "# A\n");
  });

  it("runs the source-text rule on every text it puts in place", () => {
    const source = createSourceStore();
    source.reset("# A\r\n");
    expect(documentStore.getState()).toMatchObject({ currentCanonicalMarkdown: "# A\r\n", isDirty: false });
    source.change("# A\nmore\n");
    expect(documentStore.getState()).toMatchObject({ currentCanonicalMarkdown: "# A\nmore\n", isDirty: true });
    source.undo();
    expect(documentStore.getState()).toMatchObject({ currentCanonicalMarkdown: "# A\r\n", isDirty: false });
    source.change("");
    expect(documentStore.getState()).toMatchObject({ currentCanonicalMarkdown: "", isDirty: true });
  });

  it("restores a snapshot with its history without touching the store", () => {
    const source = createSourceStore();
    source.setMode(true);
    source.change("one");
    source.change("two");
    source.undo();
    source.reportCursor(2, 30);
    const snapshot = source.capture();
    source.reset("other");
    const before = documentStore.getState();
    const { revision, documentRevision } = source.getState();
    source.restore(snapshot);
    expect(documentStore.getState()).toBe(before);
    expect(source.getState()).toMatchObject({
      mode: true,
      text: "one",
      past: [""],
      future: ["two"],
      cursor: 2,
      scrollTop: 30,
    });
    expect(source.getState().revision).toBe(revision + 1);
    expect(source.getState().documentRevision).toBe(documentRevision + 1);
  });
});
