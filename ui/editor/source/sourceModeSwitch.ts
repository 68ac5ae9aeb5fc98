// The switch between formatted editing and Markdown source, in both directions. Each direction
// waits for a conversion; when the document changed meanwhile (another tab, another load, typing
// in the source) the result no longer belongs to what is on screen and the switch quietly stops.
import { createListenerSet } from "../../common/listenerSet";
import type { EditorSession } from "../editorSession";

/** The title of the error a failed switch shows. */
export const MODE_SWITCH_FAILED_TITLE = "Could not switch editor mode";

/** The workspace's one-operation-at-a-time flag, as the switch uses it. */
export interface OperationFlag {
  isSet(): boolean;
  set(): void;
  clear(): void;
}

/** What the mode switch works with. */
export interface ModeSwitchDependencies {
  /** The editor session whose formatted and source editors are switched between. */
  session: EditorSession;
  flag: OperationFlag;
  isModalDialogOpen(): boolean;
  notifyError(request: { title: string; message: string }): void;
}

/** The switch between the two modes. */
export interface ModeSwitch {
  /** Switches to the other mode when nothing stands in the way; otherwise does nothing. */
  toggle(): Promise<void>;
  isRunning(): boolean;
  subscribe(listener: () => void): () => void;
}

function textOf(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

/** Makes the mode switch of an editor session. */
export function createModeSwitch(deps: ModeSwitchDependencies): ModeSwitch {
  const { session } = deps;
  const { editor, source, conversions } = session;
  let running = false;
  const listeners = createListenerSet();
  const setRunning = (next: boolean) => {
    running = next;
    listeners.notify();
  };

  async function toSource(switchId: number): Promise<void> {
    const html = session.getEditorHtml();
    const docBefore = editor.state.doc;
    await conversions.reconcileCanonicalFromEditorHtml(html);
    if (session.getDocumentSwitchCounter() !== switchId || editor.state.doc !== docBefore) return;
    const { isDirty, currentCanonicalMarkdown, activeDocument } = session.store.getState();
    source.reset(isDirty ? currentCanonicalMarkdown : activeDocument.rawLoadedContent);
    source.setMode(true);
  }

  async function toFormatted(switchId: number): Promise<void> {
    const text = source.getState().text;
    const { editorContent, frontMatter, lossyContent } = await conversions.markdownToEditor(text);
    if (session.getDocumentSwitchCounter() !== switchId || source.getState().text !== text) return;
    // The front matter typed in the source goes with the document, not into the formatted editor.
    session.store.getState().markConvertedFromSource({ frontMatter, lossyContent, text });
    // Source mode is still on here, so loading also resets the source text from the store, which
    // keeps the text and empties its history.
    session.setEditorHtml(editorContent);
    conversions.rememberSourceSwitch(session.getEditorHtml(), text);
    source.setMode(false);
    editor.commands.focus("start");
  }

  return {
    isRunning: () => running,
    subscribe: listeners.subscribe,
    async toggle() {
      if (!session.store.getState().hasActiveDocument) return;
      if (running || deps.flag.isSet() || deps.isModalDialogOpen()) return;
      deps.flag.set();
      setRunning(true);
      const switchId = session.advanceDocumentSwitchCounter();
      try {
        if (source.getState().mode) await toFormatted(switchId);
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
