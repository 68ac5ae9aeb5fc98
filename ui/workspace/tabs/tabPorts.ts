// The live objects the tabs swap in and out: the page's one formatted editor, the document store
// and the scroll container of the editor area.
import { EMPTY_EDITOR_HTML } from "../../editor/conversion";
import type { EditorSession } from "../../editor/editorSession";
import { readDocumentFields, type DocumentStore } from "../documentStore";
import type { ScrollPort, TabDocumentPort, TabEditorPort } from "./tabDependencies";

/** The tabs' hold on the session's formatted editor. */
export function editorTabPort(session: EditorSession): TabEditorPort {
  const { editor } = session;
  return {
    getEditorHtml: session.getEditorHtml,
    loadEditorHtml: (html) => session.setEditorHtml(html || EMPTY_EDITOR_HTML),
    captureState: () => editor.state,
    restoreState: (state) => session.runProgrammaticLoad(() => editor.view.updateState(state)),
    // Focused at once (not on the next frame), so that whoever activated the tab can still move
    // the focus elsewhere, as the tab strip's arrow keys do.
    focus: () => editor.view.focus(),
    setDocumentSwitching: session.setDocumentSwitching,
    advanceDocumentSwitchCounter: () => {
      session.advanceDocumentSwitchCounter();
    },
    invalidateConversions: session.conversions.invalidateConversions,
  };
}

// The start screen shares the container class but has nothing to scroll.
const SCROLL_CONTAINER = ".editor-wrapper:not(.empty-state-shell)";

/** The tabs' hold on the editor area's scroll offsets. */
export function editorScrollPort(root: ParentNode = document): ScrollPort {
  return {
    read() {
      const element = root.querySelector(SCROLL_CONTAINER);
      return { scrollTop: element?.scrollTop ?? 0, scrollLeft: element?.scrollLeft ?? 0 };
    },
    write({ scrollTop, scrollLeft }) {
      const apply = () => {
        const element = root.querySelector(SCROLL_CONTAINER);
        if (!element) return;
        element.scrollTop = scrollTop;
        element.scrollLeft = scrollLeft;
      };
      apply();
      // The editor area may be drawn anew for the restored document (for example the source text
      // area appears); the offsets are applied again once it is.
      if (typeof requestAnimationFrame === "function") requestAnimationFrame(apply);
    },
  };
}

/** The parts of the document store the tabs use. */
export type TabDocumentStore = Pick<DocumentStore, "getState" | "setState" | "subscribe" | "reset">;

/** The tabs' hold on the document store: the shown document's six fields. */
export function documentTabPort(store: TabDocumentStore): TabDocumentPort {
  return {
    read: () => readDocumentFields(store),
    write: (fields) => store.setState(fields),
    reset: () => store.reset(),
    subscribe: (listener) => store.subscribe((next, previous) => listener(next, previous)),
  };
}
