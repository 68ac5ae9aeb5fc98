// The document flows end to end against the in-memory test host, with the real store, the real
// formatted editor and the real Markdown conversion.
import { afterEach, describe, expect, it, vi } from "vitest";
import { invalidateConversions } from "../../editor/conversion";
import { createVelluxEditor, getEditorHtml, setDocumentSwitching, setEditorHtml } from "../../editor/editorSession";
import { setBridgeTransport } from "../../host/bridge";
import { TestHost, type TestHostOptions } from "../../testing/testHost";
import { APP_STATE_KEY, DEFAULT_APP_STATE, loadAppState, type AppState } from "../appState/appState";
import { buildFlowContext } from "../controller/flowContext";
import { createSingleDocumentTabs } from "../controller/singleDocumentTabs";
import { documentStore } from "../documentStore";
import type { ConfirmRequest, NotificationKind, NotificationRequest, SaveChangesChoice } from "../prompts/promptTypes";
import { createUntitledDocument } from "./documentFlows";
import { createDocumentOperationFlag } from "./documentOperationFlag";
import { createExternalChangeCheck } from "./externalChangeCheck";
import { DISCARD_CHANGES_PROMPT } from "./flowTypes";
import {
  handleDroppedPaths,
  handleNew,
  handleOpen,
  handleOpenRecent,
  handleReload,
  handleSave,
  handleSaveAs,
  runStartup,
  saveWithNotifications,
} from "./userFlows";

type Note = NotificationRequest & { kind: NotificationKind };

interface Options extends TestHostOptions {
  /** Answers of the discard question, in order (a missing answer is "Keep Editing"). */
  discardAnswers?: boolean[];
  saveChoices?: SaveChangesChoice[];
  storedState?: unknown;
}

function workspace(options: Options = {}) {
  const host = new TestHost(options);
  setBridgeTransport(host);
  localStorage.clear();
  if (options.storedState !== undefined) localStorage.setItem(APP_STATE_KEY, JSON.stringify(options.storedState));
  invalidateConversions();
  documentStore.reset();
  const editor = createVelluxEditor();
  setEditorHtml("<p></p>");

  const notes: Note[] = [];
  const record = (kind: NotificationKind) => (request: NotificationRequest) => void notes.push({ kind, ...request });
  const notify = {
    info: record("info"),
    success: record("success"),
    warning: record("warning"),
    error: record("error"),
  };
  const questions: ConfirmRequest[] = [];
  const discardAnswers = [...(options.discardAnswers ?? [])];
  const saveChoices = [...(options.saveChoices ?? [])];
  let appState: AppState = loadAppState();

  const flag = createDocumentOperationFlag();
  const tabs = createSingleDocumentTabs({
    editor: { getEditorHtml, loadEditorHtml: setEditorHtml, setDocumentSwitching },
    flag,
    confirmDiscard: async () => {
      questions.push(DISCARD_CHANGES_PROMPT);
      return discardAnswers.shift() ?? false;
    },
    requestSaveChanges: async () => saveChoices.shift() ?? "cancel",
    saveWithNotifications: () => saveWithNotifications(context),
    createUntitledDocument,
  });
  const context = buildFlowContext(tabs, notify, (next) => {
    appState = next;
  });
  return { host, editor, notes, questions, flag, tabs, context, appState: () => appState };
}

type Workspace = ReturnType<typeof workspace>;

const store = () => documentStore.getState();

async function type(ws: Workspace, text: string) {
  const before = store().currentCanonicalMarkdown;
  ws.editor.chain().focus("end").insertContent(text).run();
  // Wait for the Markdown of this edit, not for text the document may already have held.
  await vi.waitFor(() => {
    expect(store().currentCanonicalMarkdown).not.toBe(before);
    expect(store().currentCanonicalMarkdown).toContain(text);
  });
}

async function openFile(ws: Workspace, path: string) {
  ws.host.answerOpenDialog(path);
  await handleOpen(ws.context);
  expect(store().currentFilePath).toBe(path);
}

afterEach(() => {
  setBridgeTransport(null);
});

describe("Open", () => {
  it("opens the chosen file Saved, shows it and puts it first in the recent files", async () => {
    const ws = workspace({
      files: { "/docs/a.md": "* one\r\n* two\r\n", "/docs/b.md": "b" },
      storedState: { recentFiles: ["/docs/b.md"] },
    });
    await openFile(ws, "/docs/a.md");
    expect(store()).toMatchObject({
      isDirty: false,
      hasActiveDocument: true,
      currentCanonicalMarkdown: "- one\n\n- two\n",
    });
    expect(store().activeDocument).toMatchObject({
      kind: "file",
      name: "a.md",
      rawLoadedContent: "* one\r\n* two\r\n",
      fileMtime: ws.host.modifiedMs("/docs/a.md"),
    });
    expect(ws.editor.getText()).toContain("two");
    expect(ws.appState().recentFiles).toEqual(["/docs/a.md", "/docs/b.md"]);
    expect(loadAppState().lastOpenedFilePath).toBe("/docs/a.md");
    expect(ws.tabs.getState().tabs).toMatchObject([{ path: "/docs/a.md", name: "a.md", dirty: false, active: true }]);
    expect(ws.flag.isSet()).toBe(false);
    expect(ws.notes).toEqual([]);
  });

  it("does nothing when the dialog is cancelled", async () => {
    const ws = workspace();
    await handleOpen(ws.context);
    expect(store().hasActiveDocument).toBe(false);
    expect(ws.notes).toEqual([]);
    expect(ws.host.callsOf("read_text_file")).toEqual([]);
  });

  it.each([
    [
      "a file that is not UTF-8",
      (host: TestHost) => host.writeFile("/docs/latin1.md", new Uint8Array([0x63, 0x61, 0x66, 0xe9])),
      "/docs/latin1.md",
    ],
    ["a folder", (host: TestHost) => host.addFolder("/docs/folder.md"), "/docs/folder.md"],
    ["a file that vanished", () => undefined, "/docs/gone.md"],
  ])('reports %s as "Open failed" and keeps the document shown, edits included', async (_name, arrange, path) => {
    const ws = workspace({ files: { "/docs/kept.md": "kept" }, discardAnswers: [true] });
    await openFile(ws, "/docs/kept.md");
    await type(ws, " edit");
    arrange(ws.host);
    ws.host.answerOpenDialog(path);
    await handleOpen(ws.context);
    expect(ws.notes).toEqual([{ kind: "error", title: "Open failed", message: "Unknown error." }]);
    expect(store()).toMatchObject({
      currentFilePath: "/docs/kept.md",
      isDirty: true,
      currentCanonicalMarkdown: "kept edit\n",
    });
    expect(ws.editor.getText()).toBe("kept edit");
    expect(ws.flag.isSet()).toBe(false);
  });

  it("asks before a Modified document is replaced, and keeping it changes nothing", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a", "/docs/b.md": "b" } });
    await openFile(ws, "/docs/a.md");
    await type(ws, "ha");
    ws.host.answerOpenDialog("/docs/b.md");
    await handleOpen(ws.context);
    expect(ws.questions).toEqual([DISCARD_CHANGES_PROMPT]);
    expect(store()).toMatchObject({ currentFilePath: "/docs/a.md", isDirty: true, currentCanonicalMarkdown: "aha\n" });
    expect(ws.host.callsOf("open_file_dialog")).toHaveLength(1);
  });
});

describe("Open Recent", () => {
  it('shows "Open recent failed" for a missing file and forgets it', async () => {
    const ws = workspace({
      storedState: { recentFiles: ["/docs/gone.md", "/docs/b.md"], lastOpenedFilePath: "/docs/gone.md" },
    });
    await handleOpenRecent(ws.context, "/docs/gone.md");
    expect(ws.notes).toEqual([
      { kind: "error", title: "Open recent failed", message: "Failed to open selected file." },
    ]);
    expect(ws.appState()).toMatchObject({ recentFiles: ["/docs/b.md"], lastOpenedFilePath: null });
    expect(loadAppState().recentFiles).toEqual(["/docs/b.md"]);
  });

  it("reads nothing when the path is the document already shown", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a" } });
    await handleOpenRecent(ws.context, "/docs/a.md");
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);
    await type(ws, "!");
    await handleOpenRecent(ws.context, "/docs/a.md/");
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);
    expect(store().isDirty).toBe(true);
  });
});

describe("Save and Save As", () => {
  it('writes the canonical Markdown, clears Modified and says "Saved"', async () => {
    const ws = workspace({ files: { "/docs/a.md": "# Title\r\n\r\ntext" } });
    await openFile(ws, "/docs/a.md");
    await type(ws, " more");
    expect(store().isDirty).toBe(true);
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/a.md")).toBe("# Title\n\ntext more\n");
    expect(store()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "# Title\n\ntext more\n" });
    expect(store().activeDocument.fileMtime).toBe(ws.host.modifiedMs("/docs/a.md"));
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);
    expect(ws.tabs.getState().tabs[0].dirty).toBe(false);
  });

  it("undoing back to the saved text makes the document Saved again", async () => {
    const ws = workspace({ files: { "/docs/a.md": "text\n" } });
    await openFile(ws, "/docs/a.md");
    // Typed text that the saved text does not already contain, so the wait sees the new Markdown.
    await type(ws, " added");
    expect(store().isDirty).toBe(true);
    ws.editor.commands.undo();
    await vi.waitFor(() => expect(store().isDirty).toBe(false));
    expect(store().currentCanonicalMarkdown).toBe("text\n");
  });

  it("asks for a path for an untitled document; cancelling leaves everything as it was", async () => {
    const ws = workspace();
    await handleNew(ws.context);
    await type(ws, "draft");
    await handleSave(ws.context, ws.flag);
    expect(ws.notes).toEqual([]);
    expect(store()).toMatchObject({ isUntitled: true, isDirty: true, currentFilePath: null });

    ws.host.addFolder("/docs");
    ws.host.answerSaveDialog("/docs/draft.md");
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/draft.md")).toBe("draft\n");
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);
    expect(store()).toMatchObject({ isUntitled: false, isDirty: false, currentFilePath: "/docs/draft.md" });
    expect(ws.appState().recentFiles).toEqual(["/docs/draft.md"]);
  });

  it('saves as a new path, says "Saved as" with it and leaves the old file alone', async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await type(ws, "b");
    ws.host.answerSaveDialog("/docs/copy.md");
    await handleSaveAs(ws.context, ws.flag);
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved as", message: "/docs/copy.md" }]);
    expect(ws.host.readFile("/docs/a.md")).toBe("a\n");
    expect(ws.host.readFile("/docs/copy.md")).toBe("ab\n");
    expect(store()).toMatchObject({ currentFilePath: "/docs/copy.md", isDirty: false });
    expect(ws.appState().recentFiles).toEqual(["/docs/copy.md", "/docs/a.md"]);
  });

  it.each([
    ["a read-only file", "save_text_file", "Permission denied (os error 13)"],
    ["a metadata query that fails", "get_file_metadata", "No such file or directory (os error 2)"],
  ])('reports %s as "Save failed" and stays Modified', async (_name, command, error) => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await type(ws, "b");
    ws.host.fail(command, error);
    await handleSave(ws.context, ws.flag);
    expect(ws.notes).toEqual([{ kind: "error", title: "Save failed", message: "Unknown error." }]);
    expect(store()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "ab\n" });
    expect(ws.flag.isSet()).toBe(false);
  });

  it("saves into a missing folder as a failure, not a success", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    ws.host.answerSaveDialog("/nowhere/a.md");
    await handleSaveAs(ws.context, ws.flag);
    expect(ws.notes).toEqual([{ kind: "error", title: "Save As failed", message: "Unknown error." }]);
    expect(store().currentFilePath).toBe("/docs/a.md");
  });

  it("keeps text typed during a slow save and leaves the document Modified", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await type(ws, "b");
    const release = ws.host.hold("save_text_file");
    const saving = handleSave(ws.context, ws.flag);
    await vi.waitFor(() => expect(ws.host.callsOf("save_text_file")).toHaveLength(1));
    await type(ws, "c");
    release();
    await saving;
    expect(ws.host.readFile("/docs/a.md")).toBe("ab\n");
    expect(store()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "abc\n" });
    expect(store().activeDocument.lastSavedCanonicalContent).toBe("ab\n");
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);
  });

  it("drops a second document operation while one runs", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n", "/docs/b.md": "b\n" } });
    await openFile(ws, "/docs/a.md");
    await type(ws, "x");
    const release = ws.host.hold("save_text_file");
    const saving = handleSave(ws.context, ws.flag);
    await vi.waitFor(() => expect(ws.host.callsOf("save_text_file")).toHaveLength(1));
    ws.host.answerOpenDialog("/docs/b.md");
    await Promise.all([
      handleSave(ws.context, ws.flag),
      handleOpen(ws.context),
      handleNew(ws.context),
      handleReload(ws.context, ws.flag),
      handleOpenRecent(ws.context, "/docs/b.md"),
    ]);
    release();
    await saving;
    expect(ws.host.callsOf("save_text_file")).toHaveLength(1);
    expect(ws.host.callsOf("open_file_dialog")).toHaveLength(1);
    expect(store().currentFilePath).toBe("/docs/a.md");
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);
  });

  it("does nothing without a document", async () => {
    const ws = workspace();
    await handleSave(ws.context, ws.flag);
    await handleSaveAs(ws.context, ws.flag);
    await handleReload(ws.context, ws.flag);
    expect(ws.host.calls).toEqual([]);
    expect(store()).toMatchObject({ hasActiveDocument: false, isDirty: false });
  });
});

describe("Reload", () => {
  it("asks before discarding edits; Keep Editing leaves everything untouched", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await type(ws, "b");
    await handleReload(ws.context, ws.flag);
    expect(ws.questions).toEqual([DISCARD_CHANGES_PROMPT]);
    expect(store()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "ab\n" });
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);
    expect(ws.notes).toEqual([]);
  });

  it("reads the file again after Discard and clears the external-change warning", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" }, discardAnswers: [true] });
    await openFile(ws, "/docs/a.md");
    await type(ws, "b");
    ws.host.writeFile("/docs/a.md", "changed elsewhere\n");
    await createExternalChangeCheck()();
    expect(store().activeDocument.hasExternalChangeWarning).toBe(true);
    await handleReload(ws.context, ws.flag);
    expect(ws.notes).toEqual([{ kind: "info", title: "Reloaded from disk" }]);
    expect(store()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "changed elsewhere\n" });
    expect(store().activeDocument).toMatchObject({
      hasExternalChangeWarning: false,
      fileMtime: ws.host.modifiedMs("/docs/a.md"),
    });
    expect(store().activeDocument.lastReloadedAt).not.toBeNull();
    expect(ws.editor.getText()).toBe("changed elsewhere");
    expect(ws.editor.can().undo()).toBe(false);
  });

  it("reports a file deleted behind the editor's back", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    ws.host.removeFile("/docs/a.md");
    await handleReload(ws.context, ws.flag);
    expect(ws.notes).toEqual([
      { kind: "error", title: "Reload failed", message: "Failed to reload document from disk." },
    ]);
    expect(store()).toMatchObject({ currentFilePath: "/docs/a.md", currentCanonicalMarkdown: "a\n" });
  });
});

describe("New", () => {
  it("starts an untitled document, Saved and empty", async () => {
    const ws = workspace();
    await handleNew(ws.context);
    expect(store()).toMatchObject({
      isUntitled: true,
      isDirty: false,
      hasActiveDocument: true,
      currentCanonicalMarkdown: "\n",
    });
    expect(ws.editor.getHTML()).toBe("<p></p>");
    expect(ws.tabs.getState().tabs).toMatchObject([{ path: null, name: "Untitled" }]);
    expect(ws.host.calls).toEqual([]);
  });

  it("replaces a Modified document only after the discard question", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" }, discardAnswers: [false, true] });
    await openFile(ws, "/docs/a.md");
    await type(ws, "b");
    await handleNew(ws.context);
    expect(store().currentFilePath).toBe("/docs/a.md");
    await handleNew(ws.context);
    expect(store()).toMatchObject({ isUntitled: true, isDirty: false });
    expect(ws.questions).toHaveLength(2);
  });
});

describe("dropped files", () => {
  it.each([
    [["/docs/NOTES.MD"], "/docs/NOTES.MD"],
    [["/docs/a.markdown", "/docs/b.md", "/docs/c.md"], "/docs/a.markdown"],
    [["/docs/plain.txt"], "/docs/plain.txt"],
  ])("opens the first accepted path of %j", async (paths, opened) => {
    const ws = workspace({ files: Object.fromEntries(paths.map((path) => [path, "dropped"])) });
    await handleDroppedPaths(ws.context, paths);
    expect(store().currentFilePath).toBe(opened);
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);
    expect(ws.appState().recentFiles).toEqual([opened]);
  });

  it("refuses other file types", async () => {
    const ws = workspace({ files: { "/docs/image.png": "png" } });
    await handleDroppedPaths(ws.context, ["/docs/image.png", "/docs/a.md"]);
    expect(ws.notes).toEqual([
      {
        kind: "error",
        title: "Unsupported file type",
        message: "Only Markdown (.md, .markdown) and text (.txt) files can be opened.",
      },
    ]);
    expect(ws.host.calls).toEqual([]);
  });

  it("reports a dropped file that cannot be read", async () => {
    const ws = workspace();
    await handleDroppedPaths(ws.context, ["/docs/missing.md"]);
    expect(ws.notes).toEqual([{ kind: "error", title: "Open failed", message: "Failed to open selected file." }]);
    expect(ws.flag.isSet()).toBe(false);
  });
});

describe("start-up", () => {
  const appState = (stored: unknown) => {
    localStorage.setItem(APP_STATE_KEY, JSON.stringify(stored));
    return loadAppState();
  };

  it("opens the first argument that is not an option", async () => {
    const ws = workspace({ files: { "/docs/doc.md": "doc" }, launchArgs: ["-flag", "/docs/doc.md", "/docs/other.md"] });
    await runStartup(ws.context, () => ws.host.invoke("get_launch_args", {}) as Promise<string[]>, DEFAULT_APP_STATE);
    expect(store().currentFilePath).toBe("/docs/doc.md");
    expect(ws.appState().lastOpenedFilePath).toBe("/docs/doc.md");
    expect(ws.notes).toEqual([]);
  });

  it("reports a missing argument, then reopens the last document", async () => {
    const ws = workspace({ files: { "/docs/last.md": "last" }, launchArgs: ["/docs/missing.md"] });
    const state = appState({ recentFiles: ["/docs/last.md"], lastOpenedFilePath: "/docs/last.md" });
    await runStartup(ws.context, () => ws.host.invoke("get_launch_args", {}) as Promise<string[]>, state);
    expect(ws.notes).toEqual([
      { kind: "error", title: "Could not open file", message: "Failed to open selected file." },
    ]);
    expect(store().currentFilePath).toBe("/docs/last.md");
  });

  it("forgets a last document that cannot be reopened, with a short warning", async () => {
    const ws = workspace();
    const state = appState({ recentFiles: ["/docs/a.md", "/docs/gone.md"], lastOpenedFilePath: "/docs/gone.md" });
    await runStartup(ws.context, () => Promise.reject("launch arguments unavailable"), state);
    expect(ws.notes).toEqual([
      {
        kind: "warning",
        title: "Could not reopen last file",
        message: "Failed to open selected file.",
        timeoutMs: 3200,
      },
    ]);
    expect(loadAppState()).toMatchObject({ recentFiles: ["/docs/a.md"], lastOpenedFilePath: null });
    expect(store().hasActiveDocument).toBe(false);
  });

  it("keeps the start screen when reopening is switched off", async () => {
    const ws = workspace({ files: { "/docs/last.md": "last" } });
    const state = appState({ lastOpenedFilePath: "/docs/last.md", settings: { reopenLastFileOnStartup: false } });
    await runStartup(ws.context, async () => [], state);
    expect(store().hasActiveDocument).toBe(false);
    expect(ws.host.callsOf("read_text_file")).toEqual([]);
  });
});

describe("external-change check", () => {
  it("flags a file changed by another program and changes nothing else; saving clears the flag", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    const check = createExternalChangeCheck(() => new Date("2026-01-02T03:04:05.000Z"));
    await check();
    expect(store().activeDocument.hasExternalChangeWarning).toBe(false);

    ws.host.writeFile("/docs/a.md", "other\n");
    await check();
    await check();
    expect(store().activeDocument).toMatchObject({
      hasExternalChangeWarning: true,
      externalChangeDetectedAt: "2026-01-02T03:04:05.000Z",
      lastObservedDiskMtime: ws.host.modifiedMs("/docs/a.md"),
      isDiskVersionInSyncWithBaseline: false,
    });
    expect(store()).toMatchObject({ currentCanonicalMarkdown: "a\n", isDirty: false });
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);

    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/a.md")).toBe("a\n");
    expect(store().activeDocument.hasExternalChangeWarning).toBe(false);
  });

  it("changes nothing when the file was deleted, and skips untitled documents", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    ws.host.removeFile("/docs/a.md");
    const check = createExternalChangeCheck();
    await check();
    expect(store().activeDocument.hasExternalChangeWarning).toBe(false);
    await handleNew(ws.context);
    const before = ws.host.calls.length;
    await check();
    expect(ws.host.calls.length).toBe(before);
  });

  it("ignores an answer that arrives after the document was saved", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await type(ws, "b");
    ws.host.writeFile("/docs/a.md", "other\n");
    const release = ws.host.hold("get_file_metadata");
    const checking = createExternalChangeCheck()();
    await handleSave(ws.context, ws.flag);
    release();
    await checking;
    expect(store().activeDocument.hasExternalChangeWarning).toBe(false);
  });
});

describe("the single document's close", () => {
  it("asks Save / Discard / Cancel for a Modified document and returns to the start screen", async () => {
    const ws = workspace({ files: { "/docs/a.md": "a\n" }, saveChoices: ["cancel", "save"] });
    await openFile(ws, "/docs/a.md");
    await type(ws, "b");
    const id = ws.tabs.getState().tabs[0].id;
    await ws.tabs.closeTab(id);
    expect(store().hasActiveDocument).toBe(true);
    await ws.tabs.closeTab(id);
    expect(ws.host.readFile("/docs/a.md")).toBe("ab\n");
    expect(store()).toMatchObject({
      hasActiveDocument: false,
      isDirty: false,
      currentFilePath: null,
      currentCanonicalMarkdown: "",
    });
    expect(ws.tabs.getState().tabs).toEqual([]);
  });
});
