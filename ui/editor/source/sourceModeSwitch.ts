// The switch between formatted editing and Markdown source, in both directions. Each direction
// waits for a conversion; when the document changed meanwhile (another tab, another load, typing
// in the source) the result no longer belongs to what is on screen and the switch quietly stops.
import type { DocumentOperationFlag } from "../../workspace/flows/flowTypes";
import { documentStore } from "../../workspace/documentStore";
import { markdownToEditor, reconcileCanonicalFromEditorHtml, rememberSourceSwitch } from "../conversion";
import {
  advanceDocumentSwitchCounter,
  getDocumentSwitchCounter,
  getEditor,
  getEditorHtml,
  setEditorHtml,
} from "../editorSession";
import type { SourceStore } from "./sourceStore";

export const MODE_SWITCH_FAILED_TITLE = "Could not switch editor mode";

export interface ModeSwitchDependencies {
  source: SourceStore;
  flag: DocumentOperationFlag;
  isModalDialogOpen(): boolean;
  notifyError(request: { title: string; message: string }): void;
}

export interface ModeSwitch {
  /** Switches to the other mode when nothing stands in the way; otherwise does nothing. */
  toggle(): Promise<void>;
  isRunning(): boolean;
  subscribe(listener: () => void): () => void;
}

function textOf(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

export function createModeSwitch(deps: ModeSwitchDependencies): ModeSwitch {
  let running = false;
  const listeners = new Set<() => void>();
  const setRunning = (next: boolean) => {
    running = next;
    for (const listener of [...listeners]) listener();
  };

  async function toSource(switchId: number): Promise<void> {
    const editor = getEditor();
    const html = getEditorHtml();
    if (!editor || html === null) return;
    const docBefore = editor.state.doc;
    await reconcileCanonicalFromEditorHtml(html);
    if (getDocumentSwitchCounter() !== switchId || editor.state.doc !== docBefore) return;
    const { isDirty, currentCanonicalMarkdown, activeDocument } = documentStore.getState();
    deps.source.reset(isDirty ? currentCanonicalMarkdown : activeDocument.rawLoadedContent);
    deps.source.setMode(true);
  }

  async function toFormatted(switchId: number): Promise<void> {
    const text = deps.source.getState().text;
    const { editorContent } = await markdownToEditor(text);
    if (getDocumentSwitchCounter() !== switchId || deps.source.getState().text !== text) return;
    // Source mode is still on here, so loading also resets the source text from the store, which
    // keeps the text and empties its history.
    setEditorHtml(editorContent);
    const loaded = getEditorHtml();
    if (loaded !== null) rememberSourceSwitch(loaded, text);
    deps.source.setMode(false);
    getEditor()?.commands.focus("start");
  }

  return {
    isRunning: () => running,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    async toggle() {
      if (!getEditor() || !documentStore.getState().hasActiveDocument) return;
      if (running || deps.flag.isSet() || deps.isModalDialogOpen()) return;
      deps.flag.set();
      setRunning(true);
      const switchId = advanceDocumentSwitchCounter();
      try {
        if (deps.source.getState().mode) await toFormatted(switchId);
        else await toSource(switchId);
      } catch (failure) {
        deps.notifyError({ title: MODE_SWITCH_FAILED_TITLE, message: textOf(failure) });
      } finally {
        setRunning(false);
        deps.flag.clear();
      }
    },
  };
}
