import type { Editor } from "@tiptap/react";
import { EditorState, Plugin, PluginKey, TextSelection } from "@tiptap/pm/state";
import type { EditorView } from "@tiptap/pm/view";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { createInProcessRunner } from "./conversion/conversionRunner";
import { createTestSession, type DocumentFixture } from "../testing/editorDocument";
import type { EditorSession } from "./editorSession";
import { stubLayoutForEditor } from "../testing/noLayout";

let editor: Editor;
let session: EditorSession;
let documentStore: DocumentFixture;
const derivations: string[] = [];

const getEditorHtml = () => session.getEditorHtml();
const setEditorHtml = (html: string) => session.setEditorHtml(html);

beforeAll(() => {
  stubLayoutForEditor();
  const inProcess = createInProcessRunner();
  ({ session, store: documentStore } = createTestSession({
    markdownToHtml: inProcess.markdownToHtml,
    htmlToMarkdown: (html) => {
      derivations.push(html);
      return inProcess.htmlToMarkdown(html);
    },
    blocksToMarkdown: (patch) => {
      derivations.push(patch.insert.join(""));
      return inProcess.blocksToMarkdown(patch);
    },
  }));
  editor = session.editor;
  document.body.append(editor.view.dom);
});

/** Opens Markdown as the load flow does; `derivations` then holds what the load itself derived. */
async function open(markdown: string): Promise<void> {
  const { editorContent, canonicalMarkdown } = await session.conversions.markdownToEditor(markdown);
  session.conversions.invalidateConversions();
  documentStore.load(markdown, canonicalMarkdown);
  derivations.length = 0;
  setEditorHtml(editorContent);
}

function key(
  view: EditorView,
  keyName: string,
  modifiers: { ctrl?: boolean; shift?: boolean; alt?: boolean } = {},
): boolean {
  const event = new KeyboardEvent("keydown", {
    key: keyName,
    ctrlKey: modifiers.ctrl,
    shiftKey: modifiers.shift,
    altKey: modifiers.alt,
    bubbles: true,
    cancelable: true,
  });
  return view.someProp("handleKeyDown", (handler) => handler(view, event)) ?? false;
}

/** Types text the way the browser's input does, so that input rules see it. */
function type(view: EditorView, text: string): void {
  for (const ch of text) {
    const { from, to } = view.state.selection;
    const handled = view.someProp("handleTextInput", (handler) =>
      handler(view, from, to, ch, () => view.state.tr.insertText(ch, from, to)),
    );
    if (!handled) view.dispatch(view.state.tr.insertText(ch, from, to));
  }
}

/** Puts the caret at the end of the first text containing `text`. */
function caretAfter(text: string): void {
  let found = -1;
  editor.state.doc.descendants((node, pos) => {
    if (found < 0 && node.isText && node.text!.includes(text)) found = pos + node.text!.indexOf(text) + text.length;
  });
  if (found < 0) throw new Error(`no text ${text}`);
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, found)));
}

beforeEach(() => {
  documentStore.close();
});

describe("loading a document", () => {
  it("starts a fresh history, derives nothing and stays Saved", async () => {
    await open("# Title\n\nsome *text*\n");
    expect(getEditorHtml()).toBe("<h1>Title</h1><p>some <em>text</em></p>");
    expect(editor.can().undo()).toBe(false);
    // An edit would have asked for its Markdown while the editor dispatched it.
    expect(derivations).toHaveLength(0);
    expect(documentStore.getState().isDirty).toBe(false);
  });

  it.each([
    ["in the state made while its opening waited", false, 0],
    ["in a state of its own when the plug-ins changed meanwhile", true, 1],
  ])("shows an opened document %s", async (_name, pluginAdded, statesMade) => {
    const { editorContent } = await session.conversions.markdownToEditor("# Made ahead\n\ntext\n");
    // The state is made in a task of its own after the document was read.
    await new Promise((resolve) => setTimeout(resolve, 0));
    const added = new Plugin({ key: new PluginKey("addedMeanwhile") });
    if (pluginAdded) editor.registerPlugin(added);
    const create = vi.spyOn(EditorState, "create");
    try {
      setEditorHtml(editorContent);
      expect(create).toHaveBeenCalledTimes(statesMade);
    } finally {
      create.mockRestore();
      if (pluginAdded) editor.unregisterPlugin(added.spec.key!);
    }
    expect(getEditorHtml()).toBe("<h1>Made ahead</h1><p>text</p>");
    expect(editor.state.selection.from).toBe(1);
    expect(editor.can().undo()).toBe(false);
  });

  it("advances the document-switch counter and resets the source text in source mode", async () => {
    session.source.setMode(true);
    session.source.change("left over\n");
    const before = session.getDocumentSwitchCounter();
    try {
      await open("a\r\nb\r\n");
    } finally {
      session.source.setMode(false);
    }
    expect(session.getDocumentSwitchCounter()).toBe(before + 1);
    expect(session.source.getState()).toMatchObject({ text: "a\nb\n", past: [] });
    // The unedited text keeps the file's own line ends and stays Saved.
    expect(documentStore.getState()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "a\r\nb\r\n" });
  });

  it("typing marks the document Modified; undoing back makes it Saved again", async () => {
    await open("- a\n- b\n");
    caretAfter("b");
    type(editor.view, "c");
    await vi.waitFor(() =>
      expect(documentStore.getState()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "- a\n\n- bc\n" }),
    );
    editor.commands.undo();
    await vi.waitFor(() =>
      expect(documentStore.getState()).toMatchObject({ isDirty: false, currentCanonicalMarkdown: "- a\n\n- b\n" }),
    );
  });

  it("is read-only while a document is switched in", async () => {
    await open("x\n");
    session.setDocumentSwitching(true);
    expect(editor.isEditable).toBe(false);
    session.setDocumentSwitching(false);
    expect(editor.isEditable).toBe(true);
  });
});

describe("going back to a document edited before", () => {
  it("converts only the changed block on the first keystroke, as on any other", async () => {
    const markdown = "alpha\n\nbeta\n\ngamma\n";
    await open(markdown);
    caretAfter("beta");
    type(editor.view, "1");
    await vi.waitFor(() => expect(documentStore.getState().currentCanonicalMarkdown).toBe("alpha\n\nbeta1\n\ngamma\n"));
    const edited = editor.state;
    await open("other\n\ntext\n");
    caretAfter("text");
    type(editor.view, "2");
    await vi.waitFor(() => expect(documentStore.getState().currentCanonicalMarkdown).toBe("other\n\ntext2\n"));

    // What activating the first document's tab does: its store fields and its editor state come back.
    session.conversions.invalidateConversions();
    documentStore.load(markdown, markdown);
    session.runProgrammaticLoad(() => editor.view.updateState(edited));
    derivations.length = 0;
    caretAfter("beta1");
    type(editor.view, "3");
    await vi.waitFor(() =>
      expect(documentStore.getState()).toMatchObject({
        isDirty: true,
        currentCanonicalMarkdown: "alpha\n\nbeta13\n\ngamma\n",
      }),
    );
    expect(derivations).toEqual(["<p>beta13</p>"]);
  });
});

describe("key bindings", () => {
  it.each([
    ["Mod-B", "b", { ctrl: true }, "<p><strong>word</strong></p>"],
    ["Mod-I", "i", { ctrl: true }, "<p><em>word</em></p>"],
    ["Mod-E", "e", { ctrl: true }, "<p><code>word</code></p>"],
    ["Mod-Shift-S", "s", { ctrl: true, shift: true }, "<p><s>word</s></p>"],
    ["Mod-Alt-2", "2", { ctrl: true, alt: true }, "<h2>word</h2>"],
    ["Mod-Shift-8", "8", { ctrl: true, shift: true }, "<ul><li><p>word</p></li></ul>"],
    ["Mod-Shift-B", "b", { ctrl: true, shift: true }, "<blockquote><p>word</p></blockquote>"],
    ["Mod-Alt-C", "c", { ctrl: true, alt: true }, '<pre><code class="language-plaintext">word</code></pre>'],
  ])("%s", async (_name, keyName, modifiers, html) => {
    await open("word\n");
    editor.commands.selectAll();
    key(editor.view, keyName, modifiers);
    expect(getEditorHtml()).toBe(html);
  });

  it("Shift-Enter inserts a hard break", async () => {
    await open("ab\n");
    caretAfter("a");
    key(editor.view, "Enter", { shift: true });
    expect(getEditorHtml()).toBe("<p>a<br>b</p>");
  });
});

describe("list indentation", () => {
  it("Tab nests an item under its previous sibling; Shift-Tab lifts it back", async () => {
    await open("- a\n- b\n");
    caretAfter("b");
    expect(key(editor.view, "Tab")).toBe(true);
    expect(getEditorHtml()).toBe("<ul><li><p>a</p><ul><li><p>b</p></li></ul></li></ul>");
    expect(key(editor.view, "Tab", { shift: true })).toBe(true);
    expect(getEditorHtml()).toBe("<ul><li><p>a</p></li><li><p>b</p></li></ul>");
  });

  it("Tab on the first item is handled but changes nothing; outside a list it is not handled", async () => {
    await open("- a\n- b\n\nplain\n");
    caretAfter("a");
    const before = getEditorHtml();
    expect(key(editor.view, "Tab")).toBe(true);
    expect(getEditorHtml()).toBe(before);
    caretAfter("plain");
    expect(key(editor.view, "Tab")).toBe(false);
  });

  it("Shift-Tab on a top-level item makes it a paragraph between the others", async () => {
    await open("- a\n- b\n- c\n");
    caretAfter("b");
    key(editor.view, "Tab", { shift: true });
    expect(getEditorHtml()).toBe("<ul><li><p>a</p></li></ul><p>b</p><ul><li><p>c</p></li></ul>");
  });
});

describe("task items", () => {
  it("Enter at the end of a ticked item starts a ticked item; Tab nests task items", async () => {
    await open("- [x] done\n- [ ] open\n");
    caretAfter("done");
    key(editor.view, "Enter");
    type(editor.view, "next");
    expect(getEditorHtml()).toContain('<li data-checked="true" data-type="taskItem"><p>next</p></li>');
    key(editor.view, "Tab");
    expect(getEditorHtml()).toContain(
      '<p>done</p><ul data-type="taskList"><li data-checked="true" data-type="taskItem"><p>next</p>',
    );
  });

  it("ticking the checkbox is one undoable change that marks the document Modified", async () => {
    await open("- [ ] open\n");
    const box = editor.view.dom.querySelector<HTMLInputElement>('li[data-type="taskItem"] input[type="checkbox"]')!;
    expect(box.checked).toBe(false);
    box.checked = true;
    box.dispatchEvent(new Event("change"));
    expect(getEditorHtml()).toContain('data-checked="true"');
    await vi.waitFor(() =>
      expect(documentStore.getState()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "- [x] open\n" }),
    );
    editor.commands.undo();
    expect(getEditorHtml()).toContain('data-checked="false"');
  });
});

describe("input rules", () => {
  it.each([
    ["# ", "<h1>x</h1>"],
    ["### ", "<h3>x</h3>"],
    ["> ", "<blockquote><p>x</p></blockquote>"],
    ["- ", "<ul><li><p>x</p></li></ul>"],
    ["+ ", "<ul><li><p>x</p></li></ul>"],
    ["3. ", '<ol start="3"><li><p>x</p></li></ol>'],
    ["```js ", '<pre><code class="language-js">x</code></pre>'],
    ["**b** ", "<p><strong>b</strong> x</p>"],
    ["*i* ", "<p><em>i</em> x</p>"],
    ["`c` ", "<p><code>c</code> x</p>"],
    ["~~s~~ ", "<p><s>s</s> x</p>"],
    ["[ ] ", "<p>[ ] x</p>"],
    ["![a](b.png) ", "<p>![a](b.png) x</p>"],
  ])("%j", async (typed, html) => {
    await open("\n");
    type(editor.view, typed + "x");
    expect(getEditorHtml()).toBe(html);
  });

  it("--- makes a horizontal rule", async () => {
    await open("\n");
    type(editor.view, "---");
    expect(getEditorHtml()).toMatch(/^<hr>/);
  });
});

describe("schema", () => {
  it("links are written with target and rel whatever the source had; images need a src", async () => {
    setEditorHtml(
      '<p><a href="x.md" target="_self" rel="me" class="c" title="t">a</a><img alt="no src"><img src="i.png" alt="i"></p>',
    );
    expect(getEditorHtml()).toBe(
      '<p><a target="_blank" rel="noopener noreferrer nofollow" href="x.md">a</a><img src="i.png" alt="i"></p>',
    );
  });

  it("tables keep no attributes and cells hold blocks", () => {
    setEditorHtml(
      '<table style="width:5px"><colgroup><col></colgroup><tr><th align="center" colspan="2">h</th></tr><tr><td>c<ul><li>x</li></ul></td></tr></table>',
    );
    expect(getEditorHtml()).toBe(
      "<table><tbody><tr><th><p>h</p></th></tr><tr><td><p>c</p><ul><li><p>x</p></li></ul></td></tr></tbody></table>",
    );
  });
});
