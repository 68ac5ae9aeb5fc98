// What the formatted editor cannot hold is never lost unasked: front matter is kept aside and
// written back byte for byte, and a save that would drop raw HTML, footnotes and the like asks
// first. End to end on the tab layer with the real store, editor, conversion and source mode.
import { describe, expect, it } from "vitest";
import { createModeSwitch } from "../../editor/source/sourceModeSwitch";
import { tabWorkspace, type TabWorkspace } from "../../testing/tabWorkspace";
import { askAboutUnsavedWork } from "../menu/unsavedWorkQuestion";
import { LOSSY_SAVE_TITLE } from "./lossySaveQuestion";
import { handleSave, handleSaveAs, saveWithNotifications } from "./userFlows";

function modeSwitchOf(ws: TabWorkspace) {
  return createModeSwitch({
    session: ws.services.session,
    flag: ws.flag,
    isModalDialogOpen: () => false,
    notifyError: (request) => ws.notes.push({ kind: "error", ...request }),
  });
}

async function openFile(ws: TabWorkspace, path: string) {
  await ws.open(path);
  expect(ws.store.getState().currentFilePath).toBe(path);
}

const lossyQuestions = (ws: TabWorkspace) => ws.confirms.filter((request) => request.title === LOSSY_SAVE_TITLE);

describe("front matter", () => {
  const CASES = [
    {
      name: "YAML",
      file: "---\ntitle: Notes\ntags: [a, b]\n---\n\n# Notes\n\n* item\n",
      frontMatter: "---\ntitle: Notes\ntags: [a, b]\n---\n",
      body: "# Notes\n\n- item",
    },
    {
      name: "TOML with CRLF line ends and a byte-order mark",
      file: '\uFEFF+++\r\ntitle = "Notes"  \r\n+++  \r\nText\r\n',
      frontMatter: '+++\r\ntitle = "Notes"  \r\n+++  \r\n',
      body: "Text",
    },
  ];

  it.each(CASES)("$name: kept byte for byte through open, edit and save", async ({ file, frontMatter, body }) => {
    const ws = tabWorkspace({ files: { "/docs/a.md": file } });
    await openFile(ws, "/docs/a.md");
    expect(ws.store.getState()).toMatchObject({
      isDirty: false,
      currentCanonicalMarkdown: `${frontMatter}\n${body}\n`,
    });
    expect(ws.store.getState().activeDocument.frontMatter).toBe(frontMatter);
    // The formatted editor never holds it.
    expect(ws.editor.getText()).not.toContain("title");

    await ws.type(" more");
    await handleSave(ws.context, ws.flag);
    const written = ws.host.readFile("/docs/a.md")!.replace(/^\uFEFF/, "");
    expect(written).toBe(`${frontMatter}\n${body} more\n`);
    expect(ws.store.getState().isDirty).toBe(false);
    expect(ws.confirms).toEqual([]);
  });

  it("is edited in source mode: the whole file is Modified and leaving source mode takes the new one aside", async () => {
    const file = "---\ntitle: A\n---\nText\n";
    const ws = tabWorkspace({ files: { "/docs/a.md": file } });
    await openFile(ws, "/docs/a.md");
    const modeSwitch = modeSwitchOf(ws);
    await modeSwitch.toggle();
    expect(ws.source.getState().text).toBe(file);

    ws.source.change("---\ntitle: B\n---\nText\n");
    expect(ws.store.getState().isDirty).toBe(true);
    ws.source.change(file);
    expect(ws.store.getState().isDirty).toBe(false);

    ws.source.change("---\ntitle: B\n---\nText\n");
    await modeSwitch.toggle();
    expect(ws.source.getState().mode).toBe(false);
    expect(ws.store.getState().activeDocument.frontMatter).toBe("---\ntitle: B\n---\n");
    expect(ws.editor.getText()).toBe("Text");
    await ws.type("!");
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/a.md")).toBe("---\ntitle: B\n---\n\nText!\n");
    expect(ws.confirms).toEqual([]);
  });
});

describe("a file with content the formatted editor cannot keep", () => {
  const README = "# Tool\n\n<p align=center><img src=logo.png></p>\n\nUse it.[^1]\n\n[^1]: Really.\n";

  it("reports it on opening; a file without any reports nothing and is never asked about", async () => {
    const ws = tabWorkspace({ files: { "/docs/readme.md": README, "/docs/plain.md": "# Plain\n\n---\n\ntext\n" } });
    await openFile(ws, "/docs/readme.md");
    expect(ws.store.getState().activeDocument.lossyContent).toMatchObject({ htmlBlocks: 1, footnotes: 1 });

    await openFile(ws, "/docs/plain.md");
    expect(ws.store.getState().activeDocument.lossyContent).toMatchObject({ htmlBlocks: 0, footnotes: 0 });
    await ws.type(" more");
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/plain.md")).toBe("# Plain\n\n***\n\ntext more\n");
    expect(ws.confirms).toEqual([]);
  });

  it("asks before the first save from the formatted editor: Cancel writes nothing, Save anyway is asked once", async () => {
    const ws = tabWorkspace({ files: { "/docs/readme.md": README }, confirmAnswers: [false, true] });
    await openFile(ws, "/docs/readme.md");
    await ws.type(" More.");

    await handleSave(ws.context, ws.flag);
    expect(lossyQuestions(ws)).toHaveLength(1);
    expect(lossyQuestions(ws)[0]).toMatchObject({ confirmLabel: "Save anyway", cancelLabel: "Cancel" });
    expect(lossyQuestions(ws)[0].message).toContain("1 HTML block, 1 footnote");
    expect(ws.host.readFile("/docs/readme.md")).toBe(README);
    expect(ws.store.getState().isDirty).toBe(true);
    expect(ws.notes).toEqual([]);

    await handleSave(ws.context, ws.flag);
    expect(lossyQuestions(ws)).toHaveLength(2);
    expect(ws.host.readFile("/docs/readme.md")).not.toContain("<p align");
    expect(ws.store.getState().isDirty).toBe(false);

    await ws.type(" Again.");
    await handleSave(ws.context, ws.flag);
    expect(lossyQuestions(ws)).toHaveLength(2);
    expect(ws.host.readFile("/docs/readme.md")).toContain("Again.");
  });

  it.each([
    { name: "Save As", save: (ws: TabWorkspace) => handleSaveAs(ws.context, ws.flag) },
    { name: "Save from the close question", save: (ws: TabWorkspace) => saveWithNotifications(ws.context) },
  ])("$name asks the same", async ({ save }) => {
    const ws = tabWorkspace({ files: { "/docs/readme.md": README } });
    await openFile(ws, "/docs/readme.md");
    await ws.type(" More.");
    ws.host.answerSaveDialog("/docs/copy.md");
    await save(ws);
    expect(lossyQuestions(ws)).toHaveLength(1);
    expect(ws.host.readFile("/docs/copy.md")).toBeUndefined();
    expect(ws.host.readFile("/docs/readme.md")).toBe(README);
  });

  it("closing the window stops when the question is cancelled", async () => {
    const ws = tabWorkspace({ files: { "/docs/readme.md": README }, saveChoices: ["save"] });
    await openFile(ws, "/docs/readme.md");
    await ws.type(" More.");
    const mayClose = await askAboutUnsavedWork({
      tabs: ws.tabs,
      flag: ws.flag,
      requestSaveChanges: ws.requestSaveChanges,
      saveWithNotifications: () => saveWithNotifications(ws.context),
      isStoreModified: () => ws.store.getState().isDirty,
    });
    expect(mayClose).toBe(false);
    expect(lossyQuestions(ws)).toHaveLength(1);
    expect(ws.host.readFile("/docs/readme.md")).toBe(README);
  });

  it("source mode keeps everything: the file's own text, saves of what is typed never ask", async () => {
    const ws = tabWorkspace({ files: { "/docs/readme.md": README.replace(/\n/g, "\r\n") } });
    await openFile(ws, "/docs/readme.md");
    const modeSwitch = modeSwitchOf(ws);
    await modeSwitch.toggle();
    expect(ws.source.getState().text).toBe(README);

    const typed = README.replace("Use it.", "Use it <b>now</b>.");
    ws.source.change(typed);
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/readme.md")).toBe(typed);

    // Back in the formatted editor, untouched: the typed text is still what a save writes.
    await modeSwitch.toggle();
    expect(ws.store.getState().activeDocument.lossyContent).toMatchObject({ htmlBlocks: 1, inlineHtml: 2 });
    await handleSave(ws.context, ws.flag);
    expect(ws.host.readFile("/docs/readme.md")).toBe(typed);
    expect(ws.confirms).toEqual([]);

    // The first formatted edit makes a save drop it, so that save asks.
    await ws.type(" Later.");
    await handleSave(ws.context, ws.flag);
    expect(lossyQuestions(ws)[0].message).toContain("1 HTML block, 2 inline HTML tags, 1 footnote");
    expect(ws.host.readFile("/docs/readme.md")).toBe(typed);
  });
});
