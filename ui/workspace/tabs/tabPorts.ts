// The live objects the tabs swap in and out: the page's one formatted editor and the scroll
// container of the editor area.
import { EMPTY_EDITOR_HTML, invalidateConversions } from "../../editor/conversion";
import {
  advanceDocumentSwitchCounter,
  createVelluxEditor,
  getEditorHtml,
  runProgrammaticLoad,
  setDocumentSwitching,
  setEditorHtml,
} from "../../editor/editorSession";
import type { ScrollPort, TabEditorPort } from "./tabLayer";

export function editorTabPort(): TabEditorPort {
  return {
    getEditorHtml,
    loadEditorHtml: (html) => setEditorHtml(html || EMPTY_EDITOR_HTML),
    captureState: () => createVelluxEditor().state,
    restoreState: (state) => runProgrammaticLoad(() => createVelluxEditor().view.updateState(state)),
    // Focused at once (not on the next frame), so that whoever activated the tab can still move
    // the focus elsewhere, as the tab strip's arrow keys do.
    focus: () => createVelluxEditor().view.focus(),
    setDocumentSwitching,
    advanceDocumentSwitchCounter: () => {
      advanceDocumentSwitchCounter();
    },
    invalidateConversions,
  };
}

// The start screen shares the container class but has nothing to scroll.
const SCROLL_CONTAINER = ".editor-wrapper:not(.empty-state-shell)";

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
