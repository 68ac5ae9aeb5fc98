// Test fixture, never imported by product code: an editor session to run the toolbar's commands on,
// with documents written as Markdown in which "⟦" and "⟧" mark the selection and "‸" the caret.
import type { Editor } from "@tiptap/core";
import { TextSelection } from "@tiptap/pm/state";
import { undo } from "@tiptap/pm/history";
import type { EditorSession } from "../editor/editorSession";
import { createTestSession } from "./editorDocument";
import { stubLayoutForEditor } from "./noLayout";

const MARKERS = /[⟦⟧‸]/;

/** An editor for command tests. */
export interface CommandEditor {
  readonly editor: Editor;
  readonly session: EditorSession;
  /** Loads Markdown as opening a file does and puts the selection where the markers were. */
  open(markdown: string): Promise<void>;
  /**
   * Loads paragraphs made straight in the schema, where tabs and line feeds stay in the text (as a
   * paste can leave them); "↵" stands for a hard break. Markers as in `open`.
   */
  openParagraphs(...paragraphs: string[]): void;
  /** The canonical Markdown of the editor's content, through the session's own conversion. */
  markdown(): Promise<string>;
  /** One Undo. */
  undo(): void;
  /** Destroys the editor and takes its DOM off the page, so none of its timers outlives the test file. */
  destroy(): void;
}

/** Makes an editor for command tests (the editor's DOM is attached to the page). */
export function createCommandEditor(): CommandEditor {
  stubLayoutForEditor();
  const { session, store } = createTestSession();
  const { editor } = session;
  document.body.append(editor.view.dom);
  return {
    editor,
    session,
    destroy() {
      editor.destroy();
      editor.view.dom.remove();
    },
    async open(markdown) {
      const { editorContent, canonicalMarkdown } = await session.conversions.markdownToEditor(markdown);
      store.load(markdown, canonicalMarkdown);
      session.setEditorHtml(editorContent);
      placeMarkers();
    },
    openParagraphs(...paragraphs) {
      store.newUntitled("\n");
      session.setEditorHtml("<p></p>");
      const { schema } = editor;
      const blocks = paragraphs.map((text) =>
        schema.nodes.paragraph.create(
          null,
          text
            .split("↵")
            .flatMap((piece, index) => [
              ...(index > 0 ? [schema.nodes.hardBreak.create()] : []),
              ...(piece ? [schema.text(piece)] : []),
            ]),
        ),
      );
      const { state } = editor.view;
      editor.view.dispatch(state.tr.replaceWith(0, state.doc.content.size, blocks).setMeta("addToHistory", false));
      placeMarkers();
    },
    markdown: () => session.conversions.editorToMarkdown(session.getEditorHtml()),
    undo: () => void undo(editor.state, editor.view.dispatch),
  };

  function placeMarkers(): void {
    const found: { pos: number; char: string }[] = [];
    editor.state.doc.descendants((node, pos) => {
      if (!node.isText) return;
      [...node.text!].forEach((char, index) => {
        if (MARKERS.test(char)) found.push({ pos: pos + index, char });
      });
    });
    if (found.length === 0) return;
    const tr = editor.state.tr;
    for (const { pos } of [...found].reverse()) tr.delete(pos, pos + 1);
    // Each marker shifts the ones after it by one.
    const at = found.map(({ pos, char }, index) => ({ pos: pos - index, char }));
    const caret = at.find(({ char }) => char === "‸");
    const from = caret ?? at.find(({ char }) => char === "⟦")!;
    const to = caret ?? at.find(({ char }) => char === "⟧")!;
    tr.setSelection(TextSelection.create(tr.doc, from.pos, to.pos)).setMeta("addToHistory", false);
    editor.view.dispatch(tr);
  }
}
