// The mode switch with the real editor, store and conversion.
import type { Editor } from "@tiptap/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { ConversionRunner } from "../conversion/conversionProtocol";
import { createInProcessRunner } from "../conversion/conversionRunner";
import { createTestSession, type DocumentFixture } from "../../testing/editorDocument";
import type { EditorSession } from "../editorSession";
import { createModeSwitch, MODE_SWITCH_FAILED_TITLE, type OperationFlag } from "./sourceModeSwitch";
import type { SourceStore } from "./sourceStore";
import { stubLayoutForEditor } from "../../testing/noLayout";

let editor: Editor;
let session: EditorSession;
let documentStore: DocumentFixture;
let source: SourceStore;
let errors: { title: string; message: string }[];
let dialogOpen = false;
let pipelineBroken = false;

const flag: OperationFlag = (() => {
  let running = false;
  return {
    isSet: () => running,
    set: () => {
      running = true;
    },
    clear: () => {
      running = false;
    },
  };
})();

const inProcess = createInProcessRunner();
const runner: ConversionRunner = {
  ...inProcess,
  markdownToHtml: (text, onPart) =>
    pipelineBroken ? Promise.reject(new Error("broken pipeline")) : inProcess.markdownToHtml(text, onPart),
};

beforeAll(() => {
  stubLayoutForEditor();
  ({ session, store: documentStore } = createTestSession(runner));
  ({ editor, source } = session);
  document.body.append(editor.view.dom);
});

beforeEach(() => {
  errors = [];
  dialogOpen = false;
  pipelineBroken = false;
  flag.clear();
  source.setMode(false);
  source.reset("");
  documentStore.close();
});

const newSwitch = () =>
  createModeSwitch({
    session,
    flag,
    isModalDialogOpen: () => dialogOpen,
    notifyError: (request) => errors.push(request),
  });

async function open(markdown: string): Promise<void> {
  const { editorContent, canonicalMarkdown } = await session.conversions.markdownToEditor(markdown);
  session.conversions.invalidateConversions();
  documentStore.load(markdown, canonicalMarkdown);
  session.setEditorHtml(editorContent);
}

const store = () => documentStore.getState();

describe("switching to source and back", () => {
  it("shows an unedited CRLF file with LF line ends and keeps its bytes through both switches", async () => {
    await open("# Title\r\n\r\n* one\r\n* two\r\n");
    const modeSwitch = newSwitch();
    await modeSwitch.toggle();
    expect(source.getState()).toMatchObject({ mode: true, text: "# Title\n\n* one\n* two\n", past: [], cursor: 0 });
    expect(store()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "# Title\r\n\r\n* one\r\n* two\r\n" });
    await modeSwitch.toggle();
    expect(source.getState().mode).toBe(false);
    expect(store()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "# Title\r\n\r\n* one\r\n* two\r\n" });
    expect(flag.isSet()).toBe(false);
  });

  it("keeps text typed in source until the formatted editor is edited", async () => {
    await open("# Title\n");
    const modeSwitch = newSwitch();
    await modeSwitch.toggle();
    source.change("Title\n=====\n\n+ _typed_\n");
    await modeSwitch.toggle();
    expect(editor.getHTML()).toContain("<em>typed</em>");
    expect(store()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "Title\n=====\n\n+ _typed_\n" });
    // The first edit in the formatted editor replaces the typed text by the canonical form.
    editor.chain().focus("end").insertContent("!").run();
    await vi.waitFor(() => expect(store().currentCanonicalMarkdown).toBe("# Title\n\n- *typed!*\n"));
  });

  it("shows an untitled document as empty text that stays Saved", async () => {
    session.conversions.invalidateConversions();
    documentStore.newUntitled("\n");
    session.setEditorHtml("<p></p>");
    await newSwitch().toggle();
    expect(source.getState()).toMatchObject({ mode: true, text: "" });
    expect(store()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "" });
  });

  it("shows the current Markdown of a Modified document", async () => {
    await open("a\n");
    editor.chain().focus("end").insertContent("b").run();
    await vi.waitFor(() => expect(store().isDirty).toBe(true));
    await newSwitch().toggle();
    expect(source.getState().text).toBe("ab\n");
  });
});

describe("what stops a switch", () => {
  it("typing during the conversion to formatted mode cancels the switch silently", async () => {
    await open("a\n");
    const modeSwitch = newSwitch();
    await modeSwitch.toggle();
    const running = modeSwitch.toggle();
    source.change("a typed\n");
    await running;
    expect(source.getState()).toMatchObject({ mode: true, text: "a typed\n" });
    expect(errors).toEqual([]);
  });

  it("a second toggle while one runs, a running document operation, an open dialog or no document do nothing", async () => {
    await open("a\n");
    const modeSwitch = newSwitch();
    const first = modeSwitch.toggle();
    expect(modeSwitch.isRunning()).toBe(true);
    await modeSwitch.toggle();
    await first;
    expect(source.getState().mode).toBe(true);

    dialogOpen = true;
    await modeSwitch.toggle();
    dialogOpen = false;
    flag.set();
    await modeSwitch.toggle();
    flag.clear();
    expect(source.getState().mode).toBe(true);

    await modeSwitch.toggle();
    documentStore.close();
    await modeSwitch.toggle();
    expect(source.getState().mode).toBe(false);
  });

  it("a failing conversion shows one error and changes nothing", async () => {
    await open("a\n");
    const modeSwitch = newSwitch();
    await modeSwitch.toggle();
    source.change("b\n");
    const before = { html: editor.getHTML(), store: store() };
    pipelineBroken = true;
    await modeSwitch.toggle();
    expect(errors).toEqual([{ title: MODE_SWITCH_FAILED_TITLE, message: "broken pipeline" }]);
    expect(source.getState()).toMatchObject({ mode: true, text: "b\n" });
    expect(editor.getHTML()).toBe(before.html);
    expect(store()).toBe(before.store);
    expect(flag.isSet()).toBe(false);
  });
});
