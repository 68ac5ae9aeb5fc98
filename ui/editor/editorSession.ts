import { Editor } from "@tiptap/react";
import { EditorState, Selection } from "@tiptap/pm/state";
import { documentStore } from "../workspace/documentStore";
import { connectEditorDocument, prepareConversions, reconcileCanonicalFromEditorDoc } from "./conversion";
import { createLazyBlocksPlugin } from "./lazyBlocks/lazyBlocksPlugin";
import { createEditorExtensions } from "./schema/editorExtensions";
import { adoptEditorSchema, parseEditorHtml, serializeEditorDoc } from "./schema/editorSchema";
import { takeParsedDoc } from "./schema/parsedDocCache";
import { skipScrollPreservationUntilNextFrame } from "./scrollPreservation";

/** What the editor needs to know from, and tell to, the workspace around it. */
export interface EditorSessionHooks {
  isSourceMode(): boolean;
  /** Puts this text into the Markdown source editor (a document was loaded while source mode is on). */
  resetSourceText(text: string): void;
  /** A document was loaded into the editor (the tab logic registers it when needed). */
  onDocumentLoaded(): void;
}

let hooks: EditorSessionHooks = {
  isSourceMode: () => false,
  resetSourceText: () => {},
  onDocumentLoaded: () => {},
};

let editor: Editor | null = null;
let programmaticLoad = false;
let documentSwitchCounter = 0;

export function configureEditorSession(next: Partial<EditorSessionHooks>): void {
  hooks = { ...hooks, ...next };
}

function handleUpdate(): void {
  if (programmaticLoad || hooks.isSourceMode() || !documentStore.getState().hasActiveDocument) return;
  if (!editor) return;
  // Same as reconcileCanonicalFromEditorHtml(getEditorHtml()), converting only the changed blocks.
  // Nobody waits for this; a failed derivation leaves the store as it was.
  reconcileCanonicalFromEditorDoc(editor.state.doc).catch(() => {});
}

/** The one formatted editor of the page; created on the first call. */
export function createVelluxEditor(): Editor {
  if (editor) return editor;
  editor = new Editor({
    extensions: createEditorExtensions(),
    content: "<p></p>",
    onUpdate: handleUpdate,
  });
  adoptEditorSchema(editor.schema);
  // Large documents draw only the blocks near the view.
  editor.registerPlugin(createLazyBlocksPlugin(editor.schema));
  connectEditorDocument(() => editor?.state.doc ?? null);
  prepareConversions();
  return editor;
}

export function getEditor(): Editor | null {
  return editor;
}

export function getEditorHtml(): string | null {
  return editor ? serializeEditorDoc(editor.state.doc) : null;
}

export function isProgrammaticLoad(): boolean {
  return programmaticLoad;
}

/** Runs a state replacement with the programmatic-load flag set, so the editor's update is ignored. */
export function runProgrammaticLoad(replace: () => void): void {
  const outer = programmaticLoad;
  programmaticLoad = true;
  try {
    replace();
  } finally {
    programmaticLoad = outer;
  }
}

export function getDocumentSwitchCounter(): number {
  return documentSwitchCounter;
}

export function advanceDocumentSwitchCounter(): number {
  documentSwitchCounter += 1;
  return documentSwitchCounter;
}

/**
 * Loads a document into the editor: its content replaces the old one and the editor state starts
 * afresh (empty undo history, plug-in state reset). The load is not an edit, so it derives nothing
 * and never makes the document Modified.
 */
export function setEditorHtml(html: string): void {
  const current = createVelluxEditor();
  advanceDocumentSwitchCounter();
  skipScrollPreservationUntilNextFrame(current.view);
  runProgrammaticLoad(() => {
    const parsed = takeParsedDoc(html);
    const doc = parsed && parsed.type.schema === current.schema ? parsed : parseEditorHtml(html);
    // Replacing the content first lets the editor's listeners see an ordinary update; the fresh state
    // then reuses the same nodes, so the view does not redraw the document a second time.
    const { state } = current.view;
    // The selection goes to the start here already, as in the fresh state below, so both draw the same blocks.
    const replace = state.tr.replaceWith(0, state.doc.content.size, doc.content);
    current.view.dispatch(replace.setSelection(Selection.atStart(replace.doc)));
    const loaded = current.view.state.doc;
    current.view.updateState(
      EditorState.create({ doc: loaded, selection: Selection.atStart(loaded), plugins: current.view.state.plugins }),
    );
  });
  if (hooks.isSourceMode()) {
    const { isDirty, currentCanonicalMarkdown, activeDocument } = documentStore.getState();
    hooks.resetSourceText(isDirty ? currentCanonicalMarkdown : activeDocument.rawLoadedContent);
  } else {
    current.commands.focus("start", { scrollIntoView: true });
  }
  hooks.onDocumentLoaded();
}

/**
 * While another document is being switched in the editor is read-only; afterwards it is editable
 * again and takes the focus unless source mode is on, no document is shown or a dialog is open.
 */
export function setDocumentSwitching(switching: boolean): void {
  const current = createVelluxEditor();
  current.setEditable(!switching, false);
  if (switching) return;
  const dialogOpen = typeof document !== "undefined" && document.querySelector("dialog[open]") !== null;
  if (!hooks.isSourceMode() && documentStore.getState().hasActiveDocument && !dialogOpen) {
    current.commands.focus();
  }
}
