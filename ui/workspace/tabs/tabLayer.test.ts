// The tabs with the real editor, store, conversion and source editor and the real flows.
import { describe, expect, it, vi } from "vitest";
import { INITIAL_DOCUMENT_FIELDS, readDocumentFields } from "../documentStore";
import { handleNew, handleOpenRecent, handleSave } from "../flows/userFlows";
import { tabWorkspace, type TabWorkspace } from "../../testing/tabWorkspace";

const files = { "/d/a.md": "a\n", "/d/b.md": "b\n", "/d/c.md": "c\n" };

async function threeTabs(options: Parameters<typeof tabWorkspace>[0] = {}): Promise<TabWorkspace> {
  const ws = tabWorkspace({ files, ...options });
  await ws.open("/d/a.md");
  await ws.open("/d/b.md");
  await ws.open("/d/c.md");
  return ws;
}

describe("filing documents into tabs", () => {
  it("gives every opened document a new tab at the right end, active", async () => {
    const ws = await threeTabs();
    expect(ws.strip()).toEqual(["a.md", "b.md", "c.md!"]);
    expect(ws.tabs.getState().documentSwitching).toBe(false);
    expect(ws.flag.isSet()).toBe(false);
  });

  it("shows the existing tab with its unsaved edits when an open file is opened again, also the active one", async () => {
    const ws = await threeTabs();
    ws.tabs.activateTab(ws.idOf("a.md"));
    await ws.type("edited");
    ws.tabs.activateTab(ws.idOf("c.md"));
    await ws.open("/d/a.md");
    expect(ws.strip()).toEqual(["a.md*!", "b.md", "c.md"]);
    expect(ws.editor.getText()).toBe("aedited");
    expect(ws.store.getState()).toMatchObject({ currentFilePath: "/d/a.md", isDirty: true });
    await ws.open("/d/a.md");
    expect(ws.strip()).toEqual(["a.md*!", "b.md", "c.md"]);
    expect(ws.editor.getText()).toBe("aedited");
  });

  it("reads the scroll offsets of the tab it leaves, not of the document just loaded", async () => {
    const ws = tabWorkspace({ files });
    await ws.open("/d/a.md");
    ws.setScroll({ scrollTop: 120, scrollLeft: 3 });
    const reads = ws.scrollReads();
    await ws.open("/d/b.md");
    expect(ws.scrollReads()).toBe(reads + 1);
    ws.tabs.activateTab(ws.idOf("a.md"));
    expect(ws.scroll()).toEqual({ scrollTop: 120, scrollLeft: 3 });
  });

  it("Open Recent of an open file only activates its tab", async () => {
    const ws = await threeTabs();
    const reads = ws.host.callsOf("read_text_file").length;
    await handleOpenRecent(ws.context, "/d/b.md");
    expect(ws.strip()).toEqual(["a.md", "b.md!", "c.md"]);
    expect(ws.host.callsOf("read_text_file")).toHaveLength(reads);
  });

  it("opening a file while in source mode opens the new tab in source mode at the start of its text", async () => {
    const ws = tabWorkspace({ files: { ...files, "/d/long.md": "# Long\r\n\r\ntext\r\n" } });
    await ws.open("/d/a.md");
    ws.source.reset("a\n");
    ws.source.setMode(true);
    ws.source.change("a\nmore\n");
    ws.source.reportCursor(7, 50);
    await ws.open("/d/long.md");
    expect(ws.source.getState()).toMatchObject({
      mode: true,
      text: "# Long\n\ntext\n",
      cursor: 0,
      scrollTop: 0,
      past: [],
    });
    expect(ws.store.getState()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "# Long\r\n\r\ntext\r\n" });
    expect(ws.strip()).toEqual(["a.md*", "long.md!"]);
  });
});

describe("loading", () => {
  it("draws progress a step at a time however often it is told, and the end at once", async () => {
    const ws = tabWorkspace({ files });
    await ws.open("/d/a.md");
    const watch = ws.tabs.startLoading("/d/b.md");
    const drawn: (number | null)[] = [];
    ws.tabs.subscribe(() => drawn.push(ws.tabs.getState().loading?.progress ?? null));
    for (let part = 1; part < 100; part += 1) watch.progress(part / 100);
    expect(drawn).toEqual([0.01]);
    watch.progress(1);
    expect(drawn).toEqual([0.01, 1]);
  });
});

describe("saving from source mode", () => {
  it("writes an unedited CRLF file back byte for byte, and edited text exactly as typed", async () => {
    const crlf = "# T\r\n\r\n* one\r\n* two\r\n";
    const ws = tabWorkspace({ files: { "/d/crlf.md": crlf } });
    await ws.open("/d/crlf.md");
    ws.source.reset(crlf);
    ws.source.setMode(true);
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/d/crlf.md")).toBe(crlf);
    ws.source.change("* one\n*  two\n");
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/d/crlf.md")).toBe("* one\n*  two\n");
    expect(ws.strip()).toEqual(["crlf.md!"]);
  });
});

describe("activation", () => {
  it("keeps each tab's source text, caret, scroll, both source stacks and the editor's undo history", async () => {
    const ws = tabWorkspace({ files });
    await ws.open("/d/a.md");
    await ws.type("1");
    await ws.type("2");
    const formattedSelection = ws.editor.state.selection.from;
    ws.setScroll({ scrollTop: 120, scrollLeft: 3 });
    await ws.open("/d/b.md");
    ws.source.reset("b\n");
    ws.source.setMode(true);
    for (const text of ["b\nx\n", "b\nxy\n", "b\nxyz\n"]) ws.source.change(text);
    ws.source.undo();
    ws.source.reportCursor(4, 30);
    const sourceBefore = ws.source.capture();

    ws.tabs.activateTab(ws.idOf("a.md"));
    expect(ws.source.getState().mode).toBe(false);
    expect(ws.scroll()).toEqual({ scrollTop: 120, scrollLeft: 3 });
    expect(ws.editor.getText()).toBe("a12");
    expect(ws.editor.state.selection.from).toBe(formattedSelection);
    expect(ws.store.getState()).toMatchObject({ currentFilePath: "/d/a.md", isDirty: true });
    ws.editor.commands.undo();
    await vi.waitFor(() => expect(ws.store.getState().isDirty).toBe(false));
    expect(ws.strip()).toEqual(["a.md!", "b.md*"]);

    ws.tabs.activateTab(ws.idOf("b.md"));
    expect(ws.source.capture()).toEqual(sourceBefore);
    expect(ws.store.getState()).toMatchObject({
      currentFilePath: "/d/b.md",
      currentCanonicalMarkdown: "b\nxy\n",
      isDirty: true,
    });
  });

  it("cycles with wrap-around both ways, and does nothing with a single tab", async () => {
    const ws = await threeTabs();
    ws.tabs.cycleTabs(1);
    expect(ws.strip()).toEqual(["a.md!", "b.md", "c.md"]);
    ws.tabs.cycleTabs(-1);
    expect(ws.strip()).toEqual(["a.md", "b.md", "c.md!"]);
    const single = tabWorkspace({ files });
    await single.open("/d/a.md");
    single.tabs.cycleTabs(1);
    expect(single.strip()).toEqual(["a.md!"]);
  });

  it("clicking a tab or cycling while a save runs has no effect", async () => {
    const ws = await threeTabs();
    ws.flag.set();
    ws.tabs.activateTab(ws.idOf("a.md"));
    ws.tabs.cycleTabs(1);
    expect(ws.strip()).toEqual(["a.md", "b.md", "c.md!"]);
  });
});

describe("closing a tab", () => {
  it("hands over to the tab at the closed one's place, then the last, then the start state", async () => {
    const ws = await threeTabs();
    ws.tabs.activateTab(ws.idOf("b.md"));
    await ws.tabs.closeTab(ws.idOf("b.md"));
    expect(ws.strip()).toEqual(["a.md", "c.md!"]);
    await ws.tabs.closeTab(ws.idOf("c.md"));
    expect(ws.strip()).toEqual(["a.md!"]);
    expect(ws.store.getState().currentFilePath).toBe("/d/a.md");
    ws.source.setMode(true);
    await ws.tabs.closeTab(ws.idOf("a.md"));
    expect(ws.strip()).toEqual([]);
    expect(readDocumentFields(ws.store)).toEqual(INITIAL_DOCUMENT_FIELDS);
    expect(ws.source.getState()).toMatchObject({ mode: false, text: "" });
    expect(ws.editor.getHTML()).toBe("<p></p>");
  });

  it("Cancel changes nothing; Discard closes without writing", async () => {
    const ws = await threeTabs({ saveChoices: ["cancel", "discard"] });
    await ws.type("!");
    await ws.tabs.closeTab(ws.idOf("c.md"));
    expect(ws.strip()).toEqual(["a.md", "b.md", "c.md*!"]);
    await ws.tabs.closeTab(ws.idOf("c.md"));
    expect(ws.strip()).toEqual(["a.md", "b.md!"]);
    expect(ws.host.readFile("/d/c.md")).toBe("c\n");
    expect(ws.host.callsOf("save_text_file")).toEqual([]);
  });

  it("Save on an inactive tab saves it there and returns to the tab that was active", async () => {
    const ws = await threeTabs({ saveChoices: ["save"] });
    ws.tabs.activateTab(ws.idOf("a.md"));
    await ws.type("!");
    ws.tabs.activateTab(ws.idOf("c.md"));
    await ws.tabs.closeTab(ws.idOf("a.md"));
    expect(ws.questions).toEqual([{ activePath: "/d/c.md" }]);
    expect(ws.host.readFile("/d/a.md")).toBe("a!\n");
    expect(ws.strip()).toEqual(["b.md", "c.md!"]);
    expect(ws.store.getState().currentFilePath).toBe("/d/c.md");
    expect(ws.notes).toEqual([{ kind: "success", title: "Saved" }]);
  });

  it("a cancelled save dialog keeps the untitled tab open and the other tab active", async () => {
    const ws = tabWorkspace({ files, saveChoices: ["save"] });
    await handleNew(ws.context);
    await ws.type("draft");
    await ws.open("/d/a.md");
    await ws.tabs.closeTab(ws.idOf("Untitled"));
    expect(ws.host.callsOf("choose_save_file_path")).toHaveLength(1);
    expect(ws.strip()).toEqual(["Untitled*", "a.md!"]);
    expect(ws.store.getState().currentFilePath).toBe("/d/a.md");
    expect(ws.flag.isSet()).toBe(false);
  });

  it("holds the document operation flag while the question is open, so New cannot slip in", async () => {
    const ws = await threeTabs();
    await ws.type("!");
    const closing = ws.tabs.closeTab(ws.idOf("c.md"));
    await vi.waitFor(() => expect(ws.questions).toHaveLength(1));
    await handleNew(ws.context);
    ws.tabs.activateTab(ws.idOf("a.md"));
    expect(ws.strip()).toEqual(["a.md", "b.md", "c.md*!"]);
    ws.answer("save");
    await closing;
    expect(ws.host.readFile("/d/c.md")).toBe("c!\n");
    expect(ws.strip()).toEqual(["a.md", "b.md!"]);
    expect(ws.flag.isSet()).toBe(false);
  });
});

describe("files renamed or deleted", () => {
  it("a rename updates an inactive tab's entry at once and its store fields on activation", async () => {
    const ws = await threeTabs();
    ws.tabs.onPathChanged("/d/a.md", "/d/renamed.md");
    expect(ws.tabs.getState().tabs[0]).toMatchObject({ path: "/d/renamed.md", name: "renamed.md" });
    ws.tabs.activateTab(ws.idOf("renamed.md"));
    expect(ws.store.getState().currentFilePath).toBe("/d/renamed.md");
    expect(ws.store.getState().activeDocument).toMatchObject({
      path: "/d/renamed.md",
      name: "renamed.md",
      lastKnownPath: "/d/renamed.md",
    });
  });

  it("deleting the file of the only tab leaves exactly one new untitled tab, Saved, in formatted mode", async () => {
    const ws = tabWorkspace({ files });
    await ws.open("/d/a.md");
    ws.source.setMode(true);
    ws.tabs.onDeletedPath("/d/a.md");
    expect(ws.strip()).toEqual(["Untitled!"]);
    expect(ws.store.getState()).toMatchObject({ isUntitled: true, isDirty: false, hasActiveDocument: true });
    expect(ws.source.getState().mode).toBe(false);
  });

  it("asks before the file of a Modified tab is deleted, and Cancel keeps everything", async () => {
    const ws = await threeTabs({ saveChoices: ["cancel", "discard"] });
    ws.tabs.activateTab(ws.idOf("a.md"));
    await ws.type("!");
    ws.tabs.activateTab(ws.idOf("c.md"));
    expect(await ws.tabs.beforeDeletePath("/d/b.md")).toBe(true);
    expect(await ws.tabs.beforeDeletePath("/d/a.md")).toBe(false);
    expect(ws.questions).toEqual([{ activePath: "/d/a.md" }]);
    expect(ws.store.getState().currentFilePath).toBe("/d/c.md");
    expect(await ws.tabs.beforeDeletePath("/d/a.md")).toBe(true);
    expect(ws.store.getState().currentFilePath).toBe("/d/c.md");
  });
});
