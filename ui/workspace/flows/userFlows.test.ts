// The document flows end to end on the tab layer, against the in-memory test host, with the real
// store, the real formatted editor and the real Markdown conversion.
import { describe, expect, it, vi } from "vitest";
import { createModeSwitch } from "../../editor/source/sourceModeSwitch";
import { TestHost } from "../../testing/testHost";
import { tabWorkspace, type TabWorkspace } from "../../testing/tabWorkspace";
import { DEFAULT_APP_STATE, loadAppState, type AppState } from "../appState/appState";
import { askAboutUnsavedWork } from "../menu/unsavedWorkQuestion";
import { windowTitle } from "../menu/windowTitle";
import { ALREADY_OPEN_MESSAGE, OPEN_FAILED_MESSAGE } from "./documentFlows";
import { createExternalChangeCheck } from "./externalChangeCheck";
import { DISCARD_CHANGES_PROMPT } from "./flowTypes";
import { withLoadingTab } from "../tabs/tabList";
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

async function openFile(ws: TabWorkspace, path: string) {
  await ws.open(path);
  expect(ws.store.getState().currentFilePath).toBe(path);
}

describe("Open", () => {
  it("opens the chosen file Saved, shows it and puts it first in the recent files", async () => {
    const ws = tabWorkspace({
      files: { "/docs/a.md": "* one\r\n* two\r\n", "/docs/b.md": "b" },
      storedState: { recentFiles: ["/docs/b.md"] },
    });
    await openFile(ws, "/docs/a.md");
    expect(ws.store.getState()).toMatchObject({
      isDirty: false,
      hasActiveDocument: true,
      currentCanonicalMarkdown: "- one\n\n- two\n",
    });
    expect(ws.store.getState().activeDocument).toMatchObject({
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

  it("names a Linux file with a back-slash in its name by the whole name, everywhere", async () => {
    const path = "/docs/notes\\draft.md";
    const ws = tabWorkspace({ files: { [path]: "text" } });
    await openFile(ws, path);
    expect(ws.strip()).toEqual(["notes\\draft.md!"]);
    expect(ws.store.getState().activeDocument.name).toBe("notes\\draft.md");
    expect(windowTitle({ hasActiveDocument: true, currentFilePath: path, isDirty: false }, "2.0.1")).toBe(
      "notes\\draft.md - vellux v2.0.1",
    );
  });

  it("starts the dialog in the active document's folder, or leaves the place to the host", async () => {
    const ws = tabWorkspace({ files: { "/docs/notes/a.md": "a" } });
    await openFile(ws, "/docs/notes/a.md");
    await handleOpen(ws.context);
    expect(ws.host.callsOf("open_file_dialog").map((call) => call.args)).toEqual([
      { startFolder: null },
      { startFolder: "/docs/notes" },
    ]);
  });

  it("asks for the file's time before its text, so that a change made while it is read is not missed", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "# A\n" } });
    await openFile(ws, "/docs/a.md");
    const commands = ws.host.calls.map((call) => call.command);
    expect(commands).toContain("get_file_metadata");
    expect(commands.indexOf("get_file_metadata")).toBeLessThan(commands.indexOf("read_text_file"));
  });

  it("does nothing when the dialog is cancelled", async () => {
    const ws = tabWorkspace();
    await handleOpen(ws.context);
    expect(ws.store.getState().hasActiveDocument).toBe(false);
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
    const ws = tabWorkspace({ files: { "/docs/kept.md": "kept" } });
    await openFile(ws, "/docs/kept.md");
    await ws.type(" edit");
    arrange(ws.host);
    ws.host.answerOpenDialog(path);
    await handleOpen(ws.context);
    expect(ws.notes).toEqual([{ kind: "error", title: "Open failed", message: "Unknown error." }]);
    expect(ws.store.getState()).toMatchObject({
      currentFilePath: "/docs/kept.md",
      isDirty: true,
      currentCanonicalMarkdown: "kept edit\n",
    });
    expect(ws.editor.getText()).toBe("kept edit");
    expect(ws.strip()).toEqual(["kept.md*!"]);
    expect(ws.tabs.getState().documentSwitching).toBe(false);
    expect(ws.flag.isSet()).toBe(false);
  });

  it.each([
    [
      "Open",
      (ws: TabWorkspace) => {
        ws.host.answerOpenDialog("/docs/b.md");
        return handleOpen(ws.context);
      },
      "b.md",
    ],
    ["Open Recent", (ws: TabWorkspace) => handleOpenRecent(ws.context, "/docs/b.md"), "b.md"],
    ["a drop", (ws: TabWorkspace) => handleDroppedPaths(ws.context, ["/docs/b.md"]), "b.md"],
    ["New", (ws: TabWorkspace) => handleNew(ws.context), "Untitled"],
  ])(
    "%s puts the document beside a Modified one without asking; the Modified tab keeps its edits",
    async (_name, run, name) => {
      const ws = tabWorkspace({ files: { "/docs/a.md": "a", "/docs/b.md": "b" } });
      await openFile(ws, "/docs/a.md");
      await ws.type("ha");
      await run(ws);
      expect(ws.discardQuestions).toEqual([]);
      expect(ws.strip()).toEqual(["a.md*", `${name}!`]);
      expect(ws.store.getState().isDirty).toBe(false);
      ws.tabs.activateTab(ws.idOf("a.md"));
      expect(ws.store.getState()).toMatchObject({
        currentFilePath: "/docs/a.md",
        isDirty: true,
        currentCanonicalMarkdown: "aha\n",
      });
      expect(ws.editor.getText()).toBe("aha");
    },
  );
});

describe("A file being opened", () => {
  // a.md is open and Modified; the read of the next file waits until the test releases it.
  async function whileReading(files: Record<string, string> = {}) {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a", "/docs/b.md": "# B\n\nbee", ...files } });
    await openFile(ws, "/docs/a.md");
    await ws.type("ha");
    const release = ws.host.hold("read_text_file");
    return { ws, release };
  }
  const loading = (ws: TabWorkspace) => ws.tabs.getState().loading;
  const shownStrip = (ws: TabWorkspace) =>
    withLoadingTab(ws.tabs.getState().tabs, loading(ws)).map((tab) => `${tab.name}${tab.active ? "!" : ""}`);
  const expectBackOnA = (ws: TabWorkspace) => {
    expect(loading(ws)).toBeNull();
    expect(ws.strip()).toEqual(["a.md*!"]);
    expect(ws.store.getState()).toMatchObject({ currentFilePath: "/docs/a.md", isDirty: true });
    expect(ws.editor.getText()).toBe("aha");
    expect(ws.editor.isEditable).toBe(true);
    expect(ws.tabs.getState().documentSwitching).toBe(false);
    expect(ws.flag.isSet()).toBe(false);
  };

  it("shows its tab at once, active, with progress that ends full; the tab then holds the document", async () => {
    const { ws, release } = await whileReading();
    const progress: (number | null)[] = [];
    ws.tabs.subscribe(() => {
      const share = loading(ws)?.progress;
      if (share !== undefined && share !== progress.at(-1)) progress.push(share);
    });
    const opening = handleOpenRecent(ws.context, "/docs/b.md");
    await vi.waitFor(() => expect(loading(ws)).toMatchObject({ name: "b.md", path: "/docs/b.md", progress: null }));
    const placeholder = loading(ws)!.id;
    expect(shownStrip(ws)).toEqual(["a.md", "b.md!"]);
    expect(ws.strip()).toEqual(["a.md*!"]);
    expect(ws.flag.isSet()).toBe(true);
    release();
    await opening;
    expect(loading(ws)).toBeNull();
    expect(ws.strip()).toEqual(["a.md*", "b.md!"]);
    expect(ws.idOf("b.md")).toBe(placeholder);
    expect(ws.editor.getText()).toContain("bee");
    expect(progress.at(-1)).toBe(1);
    expect(progress.every((share, i) => i === 0 || share === null || share >= (progress[i - 1] ?? 0))).toBe(true);
  });

  it.each([
    ["closing its tab", (ws: TabWorkspace) => ws.tabs.closeTab(loading(ws)!.id)],
    ["its Cancel button", (ws: TabWorkspace) => ws.tabs.cancelLoading()],
  ])("is given up by %s: the tab shown before is back, edits included", async (_name, cancel) => {
    const { ws, release } = await whileReading();
    const opening = handleDroppedPaths(ws.context, ["/docs/b.md"]);
    await vi.waitFor(() => expect(loading(ws)).not.toBeNull());
    await cancel(ws);
    expectBackOnA(ws);
    await ws.type("!");
    release();
    await opening;
    expect(ws.strip()).toEqual(["a.md*!"]);
    expect(ws.notes).toEqual([]);
  });

  it.each([
    ["Open Recent", (ws: TabWorkspace) => handleOpenRecent(ws.context, "/docs/b.md"), "Open recent failed"],
    ["Reload", (ws: TabWorkspace) => handleReload(ws.context, ws.flag), "Reload failed"],
  ])("that fails to be read (%s) loses its sign and reports as before", async (_name, run, title) => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a", "/docs/b.md": "b" } });
    await openFile(ws, "/docs/a.md");
    const release = ws.host.hold("read_text_file");
    ws.host.fail("read_text_file", "No such file or directory (os error 2)");
    const running = run(ws);
    await vi.waitFor(() => expect(loading(ws)).not.toBeNull());
    release();
    await running;
    expect(loading(ws)).toBeNull();
    expect(ws.strip()).toEqual(["a.md!"]);
    expect(ws.notes).toMatchObject([{ kind: "error", title }]);
    expect(ws.flag.isSet()).toBe(false);
  });

  it.each([
    ["an open", (ws: TabWorkspace) => handleOpenRecent(ws.context, "/docs/b.md")],
    ["a reload", (ws: TabWorkspace) => handleReload(ws.context, ws.flag)],
  ])("changes nothing when the file's text arrives after %s was given up", async (_name, run) => {
    const { ws, release } = await whileReading({ "/docs/c.md": "see" });
    // The reload is asked about the edits first; the answer lets it go on.
    ws.context.confirmDiscardChanges = async () => true;
    const givenUp = run(ws);
    await vi.waitFor(() => expect(loading(ws)).not.toBeNull());
    ws.tabs.cancelLoading();
    expectBackOnA(ws);
    // Another file is being opened when the late answer comes.
    const releaseC = ws.host.hold("read_text_file");
    const openingC = handleOpenRecent(ws.context, "/docs/c.md");
    await vi.waitFor(() => expect(loading(ws)).toMatchObject({ name: "c.md" }));
    release();
    await givenUp;
    expect(loading(ws)).toMatchObject({ name: "c.md" });
    expect(ws.flag.isSet()).toBe(true);
    expect(ws.store.getState()).toMatchObject({ currentFilePath: "/docs/a.md", isDirty: true });
    releaseC();
    await openingC;
    expect(ws.strip()).toEqual(["a.md*", "c.md!"]);
    expect(ws.editor.getText()).toBe("see");
    expect(ws.appState().recentFiles).toEqual(["/docs/c.md", "/docs/a.md"]);
    expect(ws.notes).toEqual([]);
    expect(ws.flag.isSet()).toBe(false);
  });
});

describe("Open Recent", () => {
  it('shows "Open recent failed" for a missing file and forgets it', async () => {
    const ws = tabWorkspace({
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
    const ws = tabWorkspace({ files: { "/docs/a.md": "a" } });
    await handleOpenRecent(ws.context, "/docs/a.md");
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);
    await ws.type("!");
    await handleOpenRecent(ws.context, "/docs/a.md/");
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);
    expect(ws.store.getState().isDirty).toBe(true);
  });
});

describe("Save and Save As", () => {
  it('writes the canonical Markdown, clears Modified and says "Saved"', async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "# Title\r\n\r\ntext" } });
    await openFile(ws, "/docs/a.md");
    await ws.type(" more");
    expect(ws.store.getState().isDirty).toBe(true);
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/a.md")).toBe("# Title\n\ntext more\n");
    expect(ws.store.getState()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "# Title\n\ntext more\n" });
    expect(ws.store.getState().activeDocument.fileMtime).toBe(ws.host.modifiedMs("/docs/a.md"));
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);
    expect(ws.tabs.getState().tabs[0].dirty).toBe(false);
  });

  it("undoing back to the saved text makes the document Saved again", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "text\n" } });
    await openFile(ws, "/docs/a.md");
    // Typed text that the saved text does not already contain, so the wait sees the new Markdown.
    await ws.type(" added");
    expect(ws.store.getState().isDirty).toBe(true);
    ws.editor.commands.undo();
    await vi.waitFor(() => expect(ws.store.getState().isDirty).toBe(false));
    expect(ws.store.getState().currentCanonicalMarkdown).toBe("text\n");
  });

  it("asks for a path for an untitled document; cancelling leaves everything as it was", async () => {
    const ws = tabWorkspace();
    await handleNew(ws.context);
    await ws.type("draft");
    await handleSave(ws.context, ws.flag);
    expect(ws.notes).toEqual([]);
    expect(ws.store.getState()).toMatchObject({ isUntitled: true, isDirty: true, currentFilePath: null });

    ws.host.addFolder("/docs");
    ws.host.answerSaveDialog("/docs/draft.md");
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/draft.md")).toBe("draft\n");
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);
    expect(ws.store.getState()).toMatchObject({ isUntitled: false, isDirty: false, currentFilePath: "/docs/draft.md" });
    expect(ws.appState().recentFiles).toEqual(["/docs/draft.md"]);
  });

  it('saves as a new path, says "Saved as" with it and leaves the old file alone', async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await ws.type("b");
    ws.host.answerSaveDialog("/docs/copy.md");
    await handleSaveAs(ws.context, ws.flag);
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved as", message: "/docs/copy.md" }]);
    expect(ws.host.readFile("/docs/a.md")).toBe("a\n");
    expect(ws.host.readFile("/docs/copy.md")).toBe("ab\n");
    expect(ws.store.getState()).toMatchObject({ currentFilePath: "/docs/copy.md", isDirty: false });
    expect(ws.appState().recentFiles).toEqual(["/docs/copy.md", "/docs/a.md"]);
  });

  it.each([
    [
      "Save As of a file",
      async (ws: TabWorkspace) => {
        await openFile(ws, "/docs/b.md");
        await ws.type("!");
        ws.host.answerSaveDialog("/docs/a.md");
        await handleSaveAs(ws.context, ws.flag);
      },
      { title: "Save As failed", strip: ["a.md*", "b.md*!"], path: "/docs/b.md" },
    ],
    [
      "Save of an untitled document",
      async (ws: TabWorkspace) => {
        await handleNew(ws.context);
        await ws.type("draft");
        ws.host.answerSaveDialog("/docs/a.md/");
        await handleSave(ws.context, ws.flag);
      },
      { title: "Save failed", strip: ["a.md*", "Untitled*!"], path: null },
    ],
  ])(
    "refuses the %s onto the file of another tab, writes nothing and keeps both tabs",
    async (_name, run, expected) => {
      const ws = tabWorkspace({ files: { "/docs/a.md": "a\n", "/docs/b.md": "b\n" } });
      await openFile(ws, "/docs/a.md");
      await ws.type("?");
      await run(ws);
      expect(ws.notes).toEqual([{ kind: "error", title: expected.title, message: ALREADY_OPEN_MESSAGE }]);
      expect(ws.host.callsOf("save_text_file")).toEqual([]);
      expect(ws.strip()).toEqual(expected.strip);
      expect(ws.store.getState()).toMatchObject({ currentFilePath: expected.path, isDirty: true });
      expect(ws.flag.isSet()).toBe(false);

      // Another path is taken as usual, and the file of the other tab was never touched.
      ws.host.answerSaveDialog("/docs/elsewhere.md");
      await handleSaveAs(ws.context, ws.flag);
      expect(ws.strip()).toEqual(["a.md*", "elsewhere.md!"]);
      expect(ws.host.readFile("/docs/a.md")).toBe("a\n");
    },
  );

  it("Save As onto the tab's own file writes it there", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await ws.type("b");
    ws.host.answerSaveDialog("/docs/a.md");
    await handleSaveAs(ws.context, ws.flag);
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved as", message: "/docs/a.md" }]);
    expect(ws.host.readFile("/docs/a.md")).toBe("ab\n");
    expect(ws.strip()).toEqual(["a.md!"]);
  });

  it.each([
    ["a read-only file", "save_text_file", "Permission denied (os error 13)", "Permission denied (os error 13)"],
    ["a full disk", "save_text_file", "No space left on device (os error 28)", "No space left on device (os error 28)"],
    [
      "a metadata query that fails",
      "get_file_metadata",
      "Permission denied (os error 13)",
      "Permission denied (os error 13)",
    ],
    ["a refusal without a reason", "save_text_file", "", "Unknown error."],
  ])('reports %s as "Save failed" with the host\'s reason and stays Modified', async (_name, command, error, shown) => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await ws.type("b");
    ws.host.fail(command, error);
    await handleSave(ws.context, ws.flag);
    expect(ws.notes).toEqual([{ kind: "error", title: "Save failed", message: shown }]);
    expect(ws.store.getState()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "ab\n" });
    expect(ws.flag.isSet()).toBe(false);
  });

  it("saves into a missing folder as a failure, not a success", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    ws.host.answerSaveDialog("/nowhere/a.md");
    await handleSaveAs(ws.context, ws.flag);
    expect(ws.notes).toEqual([
      { kind: "error", title: "Save As failed", message: "No such file or directory (os error 2)" },
    ]);
    expect(ws.store.getState().currentFilePath).toBe("/docs/a.md");
  });

  it("keeps text typed during a slow save and leaves the document Modified", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await ws.type("b");
    const release = ws.host.hold("save_text_file");
    const saving = handleSave(ws.context, ws.flag);
    await vi.waitFor(() => expect(ws.host.callsOf("save_text_file")).toHaveLength(1));
    await ws.type("c");
    release();
    await saving;
    expect(ws.host.readFile("/docs/a.md")).toBe("ab\n");
    expect(ws.store.getState()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "abc\n" });
    expect(ws.store.getState().activeDocument.lastSavedCanonicalContent).toBe("ab\n");
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);
  });

  it("drops a second document operation while one runs", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n", "/docs/b.md": "b\n" } });
    await openFile(ws, "/docs/a.md");
    await ws.type("x");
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
    expect(ws.store.getState().currentFilePath).toBe("/docs/a.md");
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);
  });

  it("does nothing without a document", async () => {
    const ws = tabWorkspace();
    await handleSave(ws.context, ws.flag);
    await handleSaveAs(ws.context, ws.flag);
    await handleReload(ws.context, ws.flag);
    expect(ws.host.calls).toEqual([]);
    expect(ws.store.getState()).toMatchObject({ hasActiveDocument: false, isDirty: false });
  });
});

describe("a file that starts with a byte-order mark", () => {
  // The bytes on disk: the mark's three bytes, then the text's.
  const markedBytes = (text: string) => [0xef, 0xbb, 0xbf, ...new TextEncoder().encode(text)];
  const bytesOf = (ws: TabWorkspace, path: string) => [...(ws.host.readBytes(path) ?? [])];

  it("keeps the mark out of both editors and out of Modified, and writes it back on Save and Save As", async () => {
    const ws = tabWorkspace({ files: { "/docs/bom.md": "\uFEFF# Title\r\n\r\ntext\r\n" } });
    await openFile(ws, "/docs/bom.md");
    expect(ws.editor.getText()).toBe("Title\n\ntext");
    expect(ws.store.getState()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "# Title\n\ntext\n" });

    const modeSwitch = createModeSwitch({
      session: ws.services.session,
      flag: ws.flag,
      isModalDialogOpen: () => false,
      notifyError: (request) => ws.notes.push({ kind: "error", ...request }),
    });
    await modeSwitch.toggle();
    expect(ws.source.getState()).toMatchObject({ mode: true, text: "# Title\n\ntext\n" });
    // Unedited, the file goes back exactly as it was read, mark and line ends included.
    await handleSave(ws.context, ws.flag);
    expect(bytesOf(ws, "/docs/bom.md")).toEqual(markedBytes("# Title\r\n\r\ntext\r\n"));
    await modeSwitch.toggle();
    expect(ws.source.getState().mode).toBe(false);

    await ws.type(" more");
    await handleSave(ws.context, ws.flag);
    expect(bytesOf(ws, "/docs/bom.md")).toEqual(markedBytes("# Title\n\ntext more\n"));
    expect(ws.store.getState()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "# Title\n\ntext more\n" });

    ws.host.answerSaveDialog("/docs/copy.md");
    await handleSaveAs(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/copy.md")).toBe("\uFEFF# Title\n\ntext more\n");
    expect(ws.notes.map((note) => note.kind)).toEqual(["success", "success", "success"]);
  });

  it("forgets the mark when a reload finds the file without one", async () => {
    const ws = tabWorkspace({ files: { "/docs/bom.md": "\uFEFFa\n" } });
    await openFile(ws, "/docs/bom.md");
    ws.host.writeFile("/docs/bom.md", "b\n");
    await handleReload(ws.context, ws.flag);
    await ws.type("c");
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/bom.md")).toBe("bc\n");
  });
});

describe("Save over a file changed or deleted on disk", () => {
  it.each([
    ["changed", (host: TestHost) => host.writeFile("/docs/a.md", "theirs\n"), "File changed on disk", "Overwrite"],
    ["deleted", (host: TestHost) => host.removeFile("/docs/a.md"), "File deleted on disk", "Save"],
  ])(
    "asks before writing over a file %s by another program; Cancel keeps both versions",
    async (kind, arrange, title, confirmLabel) => {
      const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" }, confirmAnswers: [false, true] });
      await openFile(ws, "/docs/a.md");
      await ws.type("b");
      arrange(ws.host);
      const onDisk = ws.host.readFile("/docs/a.md");
      await createExternalChangeCheck(ws.context)();

      await handleSave(ws.context, ws.flag);
      expect(ws.confirms).toEqual([
        expect.objectContaining({
          title,
          confirmLabel,
          cancelLabel: "Cancel",
          variant: "danger",
          confirmOnEnter: false,
        }),
      ]);
      expect(ws.confirms[0].message).toContain("/docs/a.md");
      expect(ws.host.callsOf("save_text_file")).toEqual([]);
      expect(ws.host.readFile("/docs/a.md")).toBe(onDisk);
      expect(ws.store.getState()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "ab\n" });
      // The status bar's warning (and with it Reload) stays for a changed file.
      expect(ws.store.getState().activeDocument.hasExternalChangeWarning).toBe(kind === "changed");
      expect(ws.notes).toEqual([]);
      expect(ws.flag.isSet()).toBe(false);

      await handleSave(ws.context, ws.flag);
      expect(ws.confirms).toHaveLength(2);
      expect(ws.host.readFile("/docs/a.md")).toBe("ab\n");
      expect(ws.store.getState().isDirty).toBe(false);
      expect(ws.store.getState().activeDocument.hasExternalChangeWarning).toBe(false);
      expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);

      // Saved again with nothing changed behind its back: no question.
      await ws.type("c");
      await handleSave(ws.context, ws.flag);
      expect(ws.confirms).toHaveLength(2);
      expect(ws.host.readFile("/docs/a.md")).toBe("abc\n");
    },
  );

  it.each([
    // Each answers whether the document went away.
    [
      "closing its tab",
      async (ws: TabWorkspace) => {
        await ws.tabs.closeTab(ws.idOf("a.md"));
        return ws.strip().length === 0;
      },
    ],
    [
      "closing the window",
      (ws: TabWorkspace) =>
        askAboutUnsavedWork({
          tabs: ws.tabs,
          flag: ws.flag,
          requestSaveChanges: ws.requestSaveChanges,
          saveWithNotifications: () => saveWithNotifications(ws.context),
          isStoreModified: () => ws.store.getState().isDirty,
        }),
    ],
  ])("asks in the Save of %s too, and Cancel keeps the document open", async (_name, close) => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" }, saveChoices: ["save"] });
    await openFile(ws, "/docs/a.md");
    await ws.type("b");
    ws.host.writeFile("/docs/a.md", "theirs\n");
    const closed = await close(ws);
    expect(ws.confirms.map((request) => request.title)).toEqual(["File changed on disk"]);
    expect(closed).toBe(false);
    expect(ws.strip()).toEqual(["a.md*!"]);
    expect(ws.host.readFile("/docs/a.md")).toBe("theirs\n");
    expect(ws.store.getState()).toMatchObject({ currentFilePath: "/docs/a.md", isDirty: true });
    expect(ws.flag.isSet()).toBe(false);
  });

  it("does not ask for Save As to a new path", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    ws.host.writeFile("/docs/a.md", "theirs\n");
    ws.host.answerSaveDialog("/docs/copy.md");
    await handleSaveAs(ws.context, ws.flag);
    expect(ws.confirms).toEqual([]);
    expect(ws.host.readFile("/docs/copy.md")).toBe("a\n");
    expect(ws.host.readFile("/docs/a.md")).toBe("theirs\n");
  });
});

describe("the document operation flag after failures", () => {
  it.each([
    [
      "a Save whose question fails",
      async (ws: TabWorkspace) => {
        ws.host.writeFile("/docs/a.md", "theirs\n");
        ws.context.confirm = () => Promise.reject(new Error("The question could not be shown."));
        await handleSave(ws.context, ws.flag);
      },
      [{ kind: "error", title: "Save failed", message: "The question could not be shown." }],
    ],
    [
      "a Reload whose question fails",
      async (ws: TabWorkspace) => {
        ws.context.confirmDiscardChanges = () => Promise.reject(new Error("The question could not be shown."));
        await handleReload(ws.context, ws.flag);
      },
      [{ kind: "error", title: "Reload failed", message: "The question could not be shown." }],
    ],
    [
      "an Open the host refuses",
      async (ws: TabWorkspace) => {
        ws.host.fail("read_text_file", "Permission denied (os error 13)");
        await ws.open("/docs/b.md");
      },
      [{ kind: "error", title: "Open failed", message: "Unknown error." }],
    ],
    [
      "a window close whose question fails",
      async (ws: TabWorkspace) => {
        const closing = askAboutUnsavedWork({
          tabs: ws.tabs,
          flag: ws.flag,
          requestSaveChanges: () => Promise.reject(new Error("The question could not be shown.")),
          saveWithNotifications: () => saveWithNotifications(ws.context),
          isStoreModified: () => ws.store.getState().isDirty,
        });
        await expect(closing).rejects.toThrow("The question could not be shown.");
      },
      [],
    ],
  ])("is cleared after %s, and the next Save runs", async (_name, fail, notes) => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n", "/docs/b.md": "b\n" }, confirmAnswers: [true] });
    await openFile(ws, "/docs/a.md");
    await ws.type("b");
    await fail(ws);
    expect(ws.notes).toEqual(notes);
    expect(ws.flag.isSet()).toBe(false);

    ws.host.clearFailure("read_text_file");
    ws.host.writeFile("/docs/a.md", "a\n", ws.store.getState().activeDocument.fileMtime);
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/a.md")).toBe("ab\n");
    expect(ws.store.getState().isDirty).toBe(false);
  });
});

describe("the host's own sentences when opening", () => {
  const TOO_LARGE = "The file is too large to open (120.0 MB; the limit is 100 MB).";
  const launch = (ws: TabWorkspace) => () => ws.host.invoke("get_launch_args", {}) as Promise<string[]>;

  it.each([
    ["Open", (ws: TabWorkspace) => ws.open("/docs/big.md"), "Open failed", "Unknown error."],
    [
      "Open Recent",
      (ws: TabWorkspace) => handleOpenRecent(ws.context, "/docs/big.md"),
      "Open recent failed",
      OPEN_FAILED_MESSAGE,
    ],
    [
      "a drop",
      (ws: TabWorkspace) => handleDroppedPaths(ws.context, ["/docs/big.md"]),
      "Open failed",
      OPEN_FAILED_MESSAGE,
    ],
    [
      "start-up",
      (ws: TabWorkspace) => runStartup(ws.context, launch(ws), DEFAULT_APP_STATE),
      "Could not open file",
      OPEN_FAILED_MESSAGE,
    ],
  ])(
    "%s shows the host's sentence, and keeps the fixed text for a system failure",
    async (_name, run, title, fixed) => {
      const ws = tabWorkspace({ files: { "/docs/big.md": "big" }, launchArgs: ["/docs/big.md"] });
      ws.host.fail("read_text_file", TOO_LARGE);
      await run(ws);
      ws.host.fail("read_text_file", "stream did not contain valid UTF-8");
      await run(ws);
      ws.host.fail("read_text_file", "Permission denied (os error 13)");
      await run(ws);
      expect(ws.notes).toEqual([
        { kind: "error", title, message: TOO_LARGE },
        { kind: "error", title, message: fixed },
        { kind: "error", title, message: fixed },
      ]);
      expect(ws.store.getState().hasActiveDocument).toBe(false);
      expect(ws.flag.isSet()).toBe(false);
    },
  );
});

describe("a recovery copy beside an opened file", () => {
  const launch = (ws: TabWorkspace) => () => ws.host.invoke("get_launch_args", {}) as Promise<string[]>;

  it.each([
    ["Open", (ws: TabWorkspace) => ws.open("/docs/a.md")],
    ["Open Recent", (ws: TabWorkspace) => handleOpenRecent(ws.context, "/docs/a.md")],
    ["a drop", (ws: TabWorkspace) => handleDroppedPaths(ws.context, ["/docs/a.md"])],
    ["start-up", (ws: TabWorkspace) => runStartup(ws.context, launch(ws), DEFAULT_APP_STATE)],
  ])("%s opens the file and warns where the copy of the interrupted save is", async (_name, open) => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "half", "/docs/b.md": "b" }, launchArgs: ["/docs/a.md"] });
    ws.host.setRecoveryCopy("/docs/a.md", "/docs/.a.md.vellux-recovery");
    await open(ws);
    expect(ws.store.getState()).toMatchObject({ currentFilePath: "/docs/a.md", currentCanonicalMarkdown: "half\n" });
    expect(ws.notes).toEqual([
      {
        kind: "warning",
        title: "Last save was interrupted",
        message:
          "The last save of a.md was interrupted. The copy /docs/.a.md.vellux-recovery holds the complete " +
          "content that was being saved.",
        timeoutMs: 15_000,
      },
    ]);

    // A file without a copy opens without a word.
    await ws.open("/docs/b.md");
    expect(ws.notes).toHaveLength(1);
  });
});

describe("Reload", () => {
  it("asks before discarding edits; Keep Editing leaves everything untouched", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    await ws.type("b");
    await handleReload(ws.context, ws.flag);
    expect(ws.discardQuestions).toEqual([DISCARD_CHANGES_PROMPT]);
    expect(ws.store.getState()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "ab\n" });
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);
    expect(ws.notes).toEqual([]);
  });

  it("reads the file again after Discard and clears the external-change warning", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" }, discardAnswers: [true] });
    await openFile(ws, "/docs/a.md");
    await ws.type("b");
    ws.host.writeFile("/docs/a.md", "changed elsewhere\n");
    await createExternalChangeCheck(ws.context)();
    expect(ws.store.getState().activeDocument.hasExternalChangeWarning).toBe(true);
    await handleReload(ws.context, ws.flag);
    expect(ws.notes).toEqual([{ kind: "info", title: "Reloaded from disk" }]);
    expect(ws.store.getState()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "changed elsewhere\n" });
    expect(ws.store.getState().activeDocument).toMatchObject({
      hasExternalChangeWarning: false,
      fileMtime: ws.host.modifiedMs("/docs/a.md"),
    });
    expect(ws.store.getState().activeDocument.lastReloadedAt).not.toBeNull();
    expect(ws.editor.getText()).toBe("changed elsewhere");
    expect(ws.editor.can().undo()).toBe(false);
  });

  it("reports a file deleted behind the editor's back", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    ws.host.removeFile("/docs/a.md");
    await handleReload(ws.context, ws.flag);
    expect(ws.notes).toEqual([
      { kind: "error", title: "Reload failed", message: "Failed to reload document from disk." },
    ]);
    expect(ws.store.getState()).toMatchObject({ currentFilePath: "/docs/a.md", currentCanonicalMarkdown: "a\n" });
  });
});

describe("New", () => {
  it("starts an untitled document, Saved and empty", async () => {
    const ws = tabWorkspace();
    await handleNew(ws.context);
    expect(ws.store.getState()).toMatchObject({
      isUntitled: true,
      isDirty: false,
      hasActiveDocument: true,
      currentCanonicalMarkdown: "\n",
    });
    expect(ws.editor.getHTML()).toBe("<p></p>");
    expect(ws.tabs.getState().tabs).toMatchObject([{ path: null, name: "Untitled" }]);
    expect(ws.host.calls).toEqual([]);
  });
});

describe("dropped files", () => {
  it.each([
    [["/docs/NOTES.MD"], "/docs/NOTES.MD"],
    [["/docs/a.markdown", "/docs/b.md", "/docs/c.md"], "/docs/a.markdown"],
    [["/docs/plain.txt"], "/docs/plain.txt"],
  ])("opens the first accepted path of %j", async (paths, opened) => {
    const ws = tabWorkspace({ files: Object.fromEntries(paths.map((path) => [path, "dropped"])) });
    await handleDroppedPaths(ws.context, paths);
    expect(ws.store.getState().currentFilePath).toBe(opened);
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);
    expect(ws.appState().recentFiles).toEqual([opened]);
  });

  it("refuses other file types", async () => {
    const ws = tabWorkspace({ files: { "/docs/image.png": "png" } });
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
    const ws = tabWorkspace();
    await handleDroppedPaths(ws.context, ["/docs/missing.md"]);
    expect(ws.notes).toEqual([{ kind: "error", title: "Open failed", message: "Failed to open selected file." }]);
    expect(ws.flag.isSet()).toBe(false);
  });
});

describe.each([
  ["at start-up", false],
  ["begun with the services", true],
])("start-up, its document read %s", (_when, beginStartupLoad) => {
  const launch = (ws: TabWorkspace) => () => ws.host.invoke("get_launch_args", {}) as Promise<string[]>;
  const startUp = (ws: TabWorkspace, state: AppState) =>
    runStartup(ws.context, ws.services.earlyLoads?.launchArgs ?? launch(ws), state);

  it("opens the first argument that is not an option", async () => {
    const ws = tabWorkspace({
      files: { "/docs/doc.md": "doc" },
      launchArgs: ["-flag", "/docs/doc.md", "/docs/other.md"],
      beginStartupLoad,
    });
    await startUp(ws, DEFAULT_APP_STATE);
    expect(ws.store.getState().currentFilePath).toBe("/docs/doc.md");
    expect(ws.editor.getText()).toBe("doc");
    expect(ws.appState().lastOpenedFilePath).toBe("/docs/doc.md");
    expect(ws.notes).toEqual([]);
    // Read once, its time asked for first.
    const reads = ws.host.calls.filter(
      ({ command }) => command === "read_text_file" || command === "get_file_metadata",
    );
    expect(reads.map(({ command }) => command)).toEqual(["get_file_metadata", "read_text_file"]);
  });

  it("reports a missing argument, then reopens the last document", async () => {
    const stored = { recentFiles: ["/docs/last.md"], lastOpenedFilePath: "/docs/last.md" };
    const ws = tabWorkspace({
      files: { "/docs/last.md": "last" },
      launchArgs: ["/docs/missing.md"],
      storedState: stored,
      beginStartupLoad,
    });
    await startUp(ws, loadAppState());
    expect(ws.notes).toEqual([
      { kind: "error", title: "Could not open file", message: "Failed to open selected file." },
    ]);
    expect(ws.store.getState().currentFilePath).toBe("/docs/last.md");
  });

  it("reopens the last document, which it may read before the workspace asks", async () => {
    const stored = { recentFiles: ["/docs/last.md"], lastOpenedFilePath: "/docs/last.md" };
    const ws = tabWorkspace({ files: { "/docs/last.md": "# Last" }, storedState: stored, beginStartupLoad });
    if (beginStartupLoad) await vi.waitFor(() => expect(ws.host.callsOf("read_text_file")).toHaveLength(1));
    await startUp(ws, loadAppState());
    expect(ws.store.getState().currentFilePath).toBe("/docs/last.md");
    expect(ws.editor.getText()).toBe("Last");
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);
  });

  it("forgets a last document that cannot be reopened, with a short warning", async () => {
    const stored = { recentFiles: ["/docs/a.md", "/docs/gone.md"], lastOpenedFilePath: "/docs/gone.md" };
    const ws = tabWorkspace({ storedState: stored, beginStartupLoad });
    await runStartup(ws.context, () => Promise.reject("launch arguments unavailable"), loadAppState());
    expect(ws.notes).toEqual([
      {
        kind: "warning",
        title: "Could not reopen last file",
        message: "Failed to open selected file.",
        timeoutMs: 3200,
      },
    ]);
    expect(loadAppState()).toMatchObject({ recentFiles: ["/docs/a.md"], lastOpenedFilePath: null });
    expect(ws.store.getState().hasActiveDocument).toBe(false);
  });

  it("keeps the start screen when reopening is switched off", async () => {
    const stored = { lastOpenedFilePath: "/docs/last.md", settings: { reopenLastFileOnStartup: false } };
    const ws = tabWorkspace({ files: { "/docs/last.md": "last" }, storedState: stored, beginStartupLoad });
    await startUp(ws, loadAppState());
    expect(ws.store.getState().hasActiveDocument).toBe(false);
    expect(ws.host.callsOf("read_text_file")).toEqual([]);
  });

  it("reads the start-up document anew when it is opened again, as any other", async () => {
    const ws = tabWorkspace({ files: { "/docs/doc.md": "doc" }, launchArgs: ["/docs/doc.md"], beginStartupLoad });
    await startUp(ws, DEFAULT_APP_STATE);
    ws.host.writeFile("/docs/doc.md", "changed");
    await handleReload(ws.context, ws.flag);
    expect(ws.editor.getText()).toBe("changed");
    expect(ws.host.callsOf("read_text_file")).toHaveLength(2);
  });
});

describe("one file, however its path is written", () => {
  it("keeps one tab and one recent entry for a file reached by differently written paths", async () => {
    const ws = tabWorkspace({
      files: { "/docs/a.md": "a\n", "/docs/b.md": "b\n" },
      launchArgs: ["/docs//notes/../a.md"],
      storedState: { recentFiles: ["/docs/./b.md", "b.md", "/docs/b.md"] },
    });
    await runStartup(ws.context, () => ws.host.invoke("get_launch_args", {}) as Promise<string[]>, loadAppState());
    expect(ws.store.getState().currentFilePath).toBe("/docs/a.md");
    await ws.open("/docs/b.md");
    await ws.open("/docs/./a.md");
    await handleDroppedPaths(ws.context, ["/docs/notes/../b.md"]);
    await handleOpenRecent(ws.context, "/docs//a.md");
    expect(ws.strip()).toEqual(["a.md!", "b.md"]);
    expect(ws.tabs.getState().tabs.map((tab) => tab.path)).toEqual(["/docs/a.md", "/docs/b.md"]);
    expect(loadAppState()).toMatchObject({
      recentFiles: ["/docs/a.md", "/docs/b.md"],
      lastOpenedFilePath: "/docs/a.md",
    });

    ws.tabs.onPathChanged("/docs/./b.md", "/docs//c.md");
    expect(ws.tabs.getState().tabs.map((tab) => tab.path)).toEqual(["/docs/a.md", "/docs/c.md"]);
    expect(ws.notes).toEqual([]);
  });
});

describe("external-change check", () => {
  it("flags a file changed by another program and changes nothing else; saving over it clears the flag", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" }, confirmAnswers: [true] });
    await openFile(ws, "/docs/a.md");
    const check = createExternalChangeCheck(ws.context, () => new Date("2026-01-02T03:04:05.000Z"));
    await check();
    expect(ws.store.getState().activeDocument.hasExternalChangeWarning).toBe(false);

    ws.host.writeFile("/docs/a.md", "other\n");
    await check();
    await check();
    expect(ws.store.getState().activeDocument).toMatchObject({
      hasExternalChangeWarning: true,
      externalChangeDetectedAt: "2026-01-02T03:04:05.000Z",
      lastObservedDiskMtime: ws.host.modifiedMs("/docs/a.md"),
      isDiskVersionInSyncWithBaseline: false,
    });
    expect(ws.store.getState()).toMatchObject({ currentCanonicalMarkdown: "a\n", isDirty: false });
    expect(ws.host.callsOf("read_text_file")).toHaveLength(1);

    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/a.md")).toBe("a\n");
    expect(ws.store.getState().activeDocument.hasExternalChangeWarning).toBe(false);
  });

  it("changes nothing when the file was deleted, and skips untitled documents", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" } });
    await openFile(ws, "/docs/a.md");
    ws.host.removeFile("/docs/a.md");
    const check = createExternalChangeCheck(ws.context);
    await check();
    expect(ws.store.getState().activeDocument.hasExternalChangeWarning).toBe(false);
    await handleNew(ws.context);
    const before = ws.host.calls.length;
    await check();
    expect(ws.host.calls.length).toBe(before);
  });

  it("ignores an answer that arrives after the document was saved", async () => {
    const ws = tabWorkspace({ files: { "/docs/a.md": "a\n" }, confirmAnswers: [true] });
    await openFile(ws, "/docs/a.md");
    await ws.type("b");
    ws.host.writeFile("/docs/a.md", "other\n");
    const release = ws.host.hold("get_file_metadata");
    const checking = createExternalChangeCheck(ws.context)();
    await handleSave(ws.context, ws.flag);
    release();
    await checking;
    expect(ws.store.getState().activeDocument.hasExternalChangeWarning).toBe(false);
  });
});
