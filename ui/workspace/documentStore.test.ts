import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  createDocumentStore,
  EMPTY_DOCUMENT_RECORD,
  INITIAL_DOCUMENT_FIELDS,
  readDocumentFields,
  type DocumentStore,
} from "./documentStore";

const T1 = "2026-01-02T03:04:05.006Z";
const T2 = "2026-01-02T03:04:09.000Z";

let documentStore: DocumentStore;
let clockNow = T1;

function pinClock(iso: string) {
  clockNow = iso;
}

const store = () => documentStore.getState();

function loadFile(path = "/home/u/notes/a.md", source: "open" | "reload" = "open") {
  store().markLoaded({
    rawMarkdown: "* a\r\n* b\r\n",
    canonicalMarkdown: "- a\n\n- b\n",
    path,
    fileMtime: 1000,
    source,
  });
}

beforeEach(() => {
  pinClock(T1);
  documentStore = createDocumentStore({ clock: () => new Date(clockNow) });
});

describe("document store", () => {
  it("starts with no document: nothing shown, nothing Modified, no file and no warning", () => {
    expect(store()).toMatchObject({
      hasActiveDocument: false,
      isDirty: false,
      isUntitled: false,
      currentFilePath: null,
    });
    expect(store().activeDocument).toMatchObject({
      kind: "none",
      hasEverBeenSaved: false,
      hasExternalChangeWarning: false,
      isDiskVersionInSyncWithBaseline: true,
    });
  });

  it("each store keeps its own document and its own clock", () => {
    const other = createDocumentStore({ clock: () => new Date(T2) });
    loadFile();
    expect(other.getState().hasActiveDocument).toBe(false);
    other.getState().markNewUntitled({ canonicalMarkdown: "\n" });
    other.getState().markSaved({ canonicalMarkdown: "x\n", path: "/o.md", fileMtime: 1 });
    expect(other.getState().activeDocument.lastSavedAt).toBe(T2);
    expect(store()).toMatchObject({ currentFilePath: "/home/u/notes/a.md", isUntitled: false });
    expect(store().activeDocument.lastSavedAt).toBe(T1);
  });

  it("markLoaded records the file with its canonical baseline", () => {
    loadFile("C:\\Users\\u\\a.md");
    const s = store();
    expect(s).toMatchObject({
      currentCanonicalMarkdown: "- a\n\n- b\n",
      currentFilePath: "C:\\Users\\u\\a.md",
      isDirty: false,
      isUntitled: false,
      hasActiveDocument: true,
    });
    expect(s.activeDocument).toEqual({
      kind: "file",
      path: "C:\\Users\\u\\a.md",
      name: "a.md",
      rawLoadedContent: "* a\r\n* b\r\n",
      lastSavedCanonicalContent: "- a\n\n- b\n",
      lastSavedAt: T1,
      fileMtime: 1000,
      lastKnownPath: "C:\\Users\\u\\a.md",
      hasExternalChangeWarning: false,
      externalChangeDetectedAt: null,
      lastReloadedAt: null,
      lastObservedDiskMtime: 1000,
      isDiskVersionInSyncWithBaseline: true,
      hasEverBeenSaved: true,
      hasByteOrderMark: false,
      frontMatter: "",
      lossyContent: null,
      formattedFromText: "* a\r\n* b\r\n",
      lossyNoticeDismissed: false,
    });
    loadFile("/x/b.md", "reload");
    expect(store().activeDocument.lastReloadedAt).toBe(T1);
    expect(store().activeDocument.name).toBe("b.md");
  });

  it("reconcile follows the baseline: typing and deleting returns to Saved", () => {
    loadFile();
    store().reconcileCurrentCanonicalMarkdown("- a\n\n- bx\n");
    expect(store().isDirty).toBe(true);
    store().reconcileCurrentCanonicalMarkdown("- a\n\n- b\n");
    expect(store().isDirty).toBe(false);
    expect(store().currentCanonicalMarkdown).toBe("- a\n\n- b\n");
  });

  it("a reconcile that changes nothing notifies nobody and keeps the same state object", () => {
    loadFile();
    const before = store();
    const listener = vi.fn();
    const unsubscribe = documentStore.subscribe(listener);
    store().reconcileCurrentCanonicalMarkdown("- a\n\n- b\n");
    expect(listener).not.toHaveBeenCalled();
    expect(store()).toBe(before);
    store().reconcileCurrentCanonicalMarkdown("changed\n");
    expect(listener).toHaveBeenCalledTimes(1);
    unsubscribe();
    store().reconcileCurrentCanonicalMarkdown("again\n");
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it("never mutates a record a snapshot holds", () => {
    loadFile();
    const snapshot = readDocumentFields(documentStore);
    const frozen = JSON.stringify(snapshot);
    store().markExternalChangeWarning({ detectedAt: T2, detectedMtime: 5 });
    store().setFilePath("/y/z.md");
    store().markSaved({ canonicalMarkdown: "x\n", path: "/y/z.md", fileMtime: 9 });
    expect(JSON.stringify(snapshot)).toBe(frozen);
    expect(store().activeDocument).not.toBe(snapshot.activeDocument);
  });

  it("markNewUntitled and a first save move untitled to file", () => {
    loadFile();
    store().markNewUntitled({ canonicalMarkdown: "\n" });
    expect(store()).toMatchObject({ currentFilePath: null, isUntitled: true, isDirty: false, hasActiveDocument: true });
    expect(store().activeDocument).toMatchObject({
      kind: "untitled",
      path: null,
      name: null,
      rawLoadedContent: "",
      lastSavedCanonicalContent: "\n",
      lastSavedAt: null,
      fileMtime: null,
      lastKnownPath: "/home/u/notes/a.md",
      hasEverBeenSaved: false,
    });
    store().reconcileCurrentCanonicalMarkdown("hello\n");
    expect(store().isDirty).toBe(true);
    pinClock(T2);
    store().markSaved({ canonicalMarkdown: "hello\n", path: "/d/new.md", fileMtime: 77 });
    expect(store()).toMatchObject({ currentFilePath: "/d/new.md", isUntitled: false, isDirty: false });
    expect(store().activeDocument).toMatchObject({
      kind: "file",
      path: "/d/new.md",
      name: "new.md",
      rawLoadedContent: "hello\n",
      lastSavedCanonicalContent: "hello\n",
      lastSavedAt: T2,
      fileMtime: 77,
      lastObservedDiskMtime: 77,
      lastKnownPath: "/d/new.md",
      hasEverBeenSaved: true,
    });
  });

  it("remembers a file's byte-order mark through saves and renames until the next load; a new document has none", () => {
    const load = (hasByteOrderMark?: boolean) =>
      store().markLoaded({
        rawMarkdown: "a\n",
        canonicalMarkdown: "a\n",
        path: "/a.md",
        fileMtime: 1,
        source: "open",
        hasByteOrderMark,
      });
    load(true);
    expect(store().activeDocument.hasByteOrderMark).toBe(true);
    store().markSaved({ canonicalMarkdown: "b\n", path: "/b.md", fileMtime: 2 });
    store().setFilePath("/c.md");
    expect(store().activeDocument.hasByteOrderMark).toBe(true);
    load();
    expect(store().activeDocument.hasByteOrderMark).toBe(false);
    load(true);
    store().markNewUntitled({ canonicalMarkdown: "\n" });
    expect(store().activeDocument.hasByteOrderMark).toBe(false);
  });

  it("markSaved keeps lastReloadedAt and clears the warning; without a path it stays untitled", () => {
    loadFile("/a.md", "reload");
    store().markExternalChangeWarning({ detectedAt: T2, detectedMtime: 5 });
    store().markSaved({ canonicalMarkdown: "y\n", path: "/a.md", fileMtime: 6 });
    expect(store().activeDocument).toMatchObject({
      lastReloadedAt: T1,
      hasExternalChangeWarning: false,
      externalChangeDetectedAt: null,
      isDiskVersionInSyncWithBaseline: true,
    });
    store().markSaved({ canonicalMarkdown: "z\n", path: null, fileMtime: null });
    expect(store()).toMatchObject({ isUntitled: true, currentFilePath: null });
    expect(store().activeDocument).toMatchObject({ kind: "untitled", name: null, hasEverBeenSaved: true });
  });

  it("a rename keeps the Modified state and baseline", () => {
    loadFile();
    store().reconcileCurrentCanonicalMarkdown("edited\n");
    store().setFilePath("/home/u/notes/renamed.md");
    expect(store()).toMatchObject({ isDirty: true, currentFilePath: "/home/u/notes/renamed.md" });
    expect(store().activeDocument).toMatchObject({
      path: "/home/u/notes/renamed.md",
      name: "renamed.md",
      lastKnownPath: "/home/u/notes/renamed.md",
      lastSavedCanonicalContent: "- a\n\n- b\n",
      kind: "file",
    });
  });

  it("two external-change detections keep the first time and the second mtime", () => {
    loadFile();
    store().markExternalChangeWarning({ detectedAt: T1, detectedMtime: 2000 });
    store().markExternalChangeWarning({ detectedAt: T2, detectedMtime: 3000 });
    expect(store().activeDocument).toMatchObject({
      hasExternalChangeWarning: true,
      externalChangeDetectedAt: T1,
      lastObservedDiskMtime: 3000,
      isDiskVersionInSyncWithBaseline: false,
      fileMtime: 1000,
    });
    store().clearExternalChangeWarning();
    expect(store().activeDocument).toMatchObject({
      hasExternalChangeWarning: false,
      externalChangeDetectedAt: null,
      isDiskVersionInSyncWithBaseline: true,
      lastObservedDiskMtime: 3000,
    });
  });

  it("direct writes merge top-level fields and leave the actions in place", () => {
    loadFile();
    const { markLoaded } = store();
    documentStore.setState({ currentCanonicalMarkdown: "typed", isDirty: true });
    expect(store()).toMatchObject({
      currentCanonicalMarkdown: "typed",
      isDirty: true,
      currentFilePath: "/home/u/notes/a.md",
    });
    expect(store().markLoaded).toBe(markLoaded);
  });

  it("reset returns to the initial values", () => {
    loadFile();
    documentStore.reset();
    expect(readDocumentFields(documentStore)).toEqual(INITIAL_DOCUMENT_FIELDS);
    expect(store().activeDocument).toBe(EMPTY_DOCUMENT_RECORD);
  });
});
