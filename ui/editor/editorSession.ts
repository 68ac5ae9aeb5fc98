import { Editor } from "@tiptap/react";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { EditorState, type Plugin, Selection } from "@tiptap/pm/state";
import { createConversions, type Conversions } from "./conversion/conversions";
import type { ConversionRunner } from "./conversion/conversionProtocol";
import type { EditorDocumentPort } from "./editorDocumentPort";
import { CodeBlockView } from "./codeBlocks/codeBlockView";
import { createMermaidPreviews, type MermaidPreviews } from "./codeBlocks/mermaidPreviews";
import { createCodeSpellingPlugin } from "./spelling/codeSpelling";
import { createLazyBlocksPlugin, type LazyBlocksMemory } from "./lazyBlocks/lazyBlocksPlugin";
import { createEditorExtensions } from "./schema/editorExtensions";
import { createEditorCodec, type EditorCodec } from "./schema/editorSchema";
import { createParsedDocCache, type ParsedDocCache } from "./schema/parsedDocCache";
import { skipScrollPreservationUntilNextFrame } from "./scrollPreservation";
import { createSourceStore, type SourceStore } from "./source/sourceStore";

/** What an editor session is made with. */
export interface EditorSessionPorts {
  /** The document store the editor reads and keeps current. */
  store: EditorDocumentPort;
  /** Where the text pipelines run; the page's worker when not given. */
  runner?: ConversionRunner;
  /** What the drawing of long documents remembers (block positions, measured heights); its own when not given. */
  lazyBlocks?: LazyBlocksMemory;
  /** What the diagram previews share (Mermaid, the diagrams made); its own when not given. */
  mermaid?: MermaidPreviews;
}

/**
 * The page's editing: one formatted editor, the Markdown source editor beside it and the
 * conversions between them and the store, made once at start-up.
 */
export interface EditorSession {
  readonly editor: Editor;
  /** The store the session was made with. */
  readonly store: EditorDocumentPort;
  readonly conversions: Conversions;
  /** The Markdown source editor's state; every text it puts in place goes through the source-text rule. */
  readonly source: SourceStore;
  /** Reads and writes editor HTML with the editor's own schema. */
  readonly codec: EditorCodec;
  /** The document parsed while opening, kept for `setEditorHtml` of the same HTML with its state made ahead. */
  readonly parsedDocs: ParsedDocCache<EditorState>;
  /** What the diagram previews share; the PDF export draws its diagrams with the same Mermaid. */
  readonly mermaid: MermaidPreviews;
  /** The editor HTML of the current content; cheap on large documents (per-block HTML is cached). */
  getEditorHtml(): string;
  /**
   * Loads a document into the editor: its content replaces the old one and the editor state starts
   * afresh (empty undo history, plug-in state reset). The load is not an edit, so it derives nothing
   * and never makes the document Modified.
   */
  setEditorHtml(html: string): void;
  isProgrammaticLoad(): boolean;
  /** Runs a state replacement with the programmatic-load flag set, so the editor's update is ignored. */
  runProgrammaticLoad(replace: () => void): void;
  getDocumentSwitchCounter(): number;
  /** Moves the counter on; a conversion started before it no longer belongs to what is on screen. */
  advanceDocumentSwitchCounter(): number;
  /**
   * While another document is being switched in the editor is read-only; afterwards it is editable
   * again and takes the focus unless source mode is on, no document is shown or a dialog is open.
   */
  setDocumentSwitching(switching: boolean): void;
}

const samePlugins = (a: readonly Plugin[], b: readonly Plugin[]): boolean =>
  a.length === b.length && a.every((plugin, index) => plugin === b[index]);

/** Makes the editor session: the editor, its conversions and the source editor's state. */
export function createEditorSession({
  store,
  runner,
  lazyBlocks,
  mermaid = createMermaidPreviews(),
}: EditorSessionPorts): EditorSession {
  let programmaticLoad = false;
  let documentSwitchCounter = 0;

  const editor = new Editor({ extensions: createEditorExtensions(), content: "<p></p>" });
  // Documents are parsed with the live editor's schema, so they can be loaded as they are.
  const codec = createEditorCodec(editor.schema);
  // A document is shown as a fresh state with the editor's plug-ins; their set-up walks the document
  // (~15–20 ms at 10 MB), so for a document being opened the state is made while the opening waits
  // for its Markdown, and taken if the plug-ins are still the same.
  const freshState = (doc: ProseMirrorNode, plugins = editor.view.state.plugins) =>
    EditorState.create({ doc, selection: Selection.atStart(doc), plugins });
  const parsedDocs = createParsedDocCache((doc) => freshState(doc));
  // Large documents draw only the blocks near the view.
  // Code blocks are drawn with their diagram previews.
  editor.registerPlugin(
    createLazyBlocksPlugin(editor.schema, lazyBlocks, {
      codeBlock: (node, _view, _getPos, staysDrawn) => new CodeBlockView(node, mermaid, staysDrawn),
    }),
  );
  editor.registerPlugin(createCodeSpellingPlugin(editor.schema));
  const conversions = createConversions({ store, runner, codec, parsedDocs, readEditorDoc: () => editor.state.doc });
  const source = createSourceStore(conversions.applySourceMarkdown);
  editor.on("update", () => {
    if (programmaticLoad || source.getState().mode || !store.getState().hasActiveDocument) return;
    // Same as reconcileCanonicalFromEditorHtml(getEditorHtml()), converting only the changed blocks.
    // Nobody waits for this; a failed derivation leaves the store as it was.
    conversions.reconcileCanonicalFromEditorDoc(editor.state.doc).catch(() => {});
  });
  conversions.prepareConversions();

  const runProgrammaticLoad = (replace: () => void): void => {
    const outer = programmaticLoad;
    programmaticLoad = true;
    try {
      replace();
    } finally {
      programmaticLoad = outer;
    }
  };

  const advanceDocumentSwitchCounter = (): number => {
    documentSwitchCounter += 1;
    return documentSwitchCounter;
  };

  return {
    editor,
    store,
    conversions,
    source,
    codec,
    parsedDocs,
    mermaid,
    getEditorHtml: () => codec.serializeEditorDoc(editor.state.doc),
    setEditorHtml(html) {
      advanceDocumentSwitchCounter();
      skipScrollPreservationUntilNextFrame(editor.view);
      runProgrammaticLoad(() => {
        const parsed = parsedDocs.take(html);
        const ours = parsed !== null && parsed.doc.type.schema === editor.schema;
        const doc = ours ? parsed.doc : codec.parseEditorHtml(html);
        const { plugins } = editor.view.state;
        const prepared = ours ? parsed.prepared : null;
        // The view is brought to the new document once, in the fresh state itself (a long document's
        // view costs a pass over every block, and its plug-ins' views another).
        editor.view.updateState(
          prepared && samePlugins(prepared.plugins, plugins) ? prepared : freshState(doc, plugins),
        );
        // The editor's listeners follow transactions: one that changes nothing tells them of the new state.
        editor.view.dispatch(editor.view.state.tr.setMeta("addToHistory", false));
      });
      if (source.getState().mode) {
        const { isDirty, currentCanonicalMarkdown, activeDocument } = store.getState();
        source.reset(isDirty ? currentCanonicalMarkdown : activeDocument.rawLoadedContent);
      } else {
        editor.commands.focus("start", { scrollIntoView: true });
      }
    },
    isProgrammaticLoad: () => programmaticLoad,
    runProgrammaticLoad,
    getDocumentSwitchCounter: () => documentSwitchCounter,
    advanceDocumentSwitchCounter,
    setDocumentSwitching(switching) {
      editor.setEditable(!switching, false);
      if (switching) return;
      const dialogOpen = typeof document !== "undefined" && document.querySelector("dialog[open]") !== null;
      if (!source.getState().mode && store.getState().hasActiveDocument && !dialogOpen) {
        editor.commands.focus();
      }
    },
  };
}
