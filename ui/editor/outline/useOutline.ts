import type { Editor } from "@tiptap/react";
import { useCallback, useEffect, useMemo, useState, useSyncExternalStore } from "react";
import { createListenerSet } from "../../common/listenerSet";
import { createReadingAhead } from "../readingAhead";
import { createOutlineModel, type OutlineSnapshot } from "./outlineModel";
import { moveCaretToEntry } from "./outlineNavigation";

/** The outline of the editor's current state, and the move to one of its entries. */
export interface OutlineView {
  readonly snapshot: OutlineSnapshot;
  /** Moves the caret to the entry at this index of the current list. */
  navigate(index: number): void;
}

/** What the outline shows while a document just shown is read ahead. */
const READING: OutlineSnapshot = Object.freeze({ entries: Object.freeze([]), activeIndex: -1 });

/**
 * Follows the editor's transactions. The snapshot is read from the editor's current state, so a state
 * put in place without a transaction (another tab's) shows at the next render. A document just shown
 * with many blocks is read ahead, a slice at a time, and listed once it is read.
 */
export function useOutline(editor: Editor): OutlineView {
  const model = useMemo(createOutlineModel, []);
  const [readAhead] = useState(createListenerSet);
  const [ahead] = useState(() =>
    createReadingAhead((deadline) => model.readAhead(editor.state.doc, deadline), readAhead.notify),
  );
  useEffect(() => () => ahead.stop(), [ahead]);
  const subscribe = useCallback(
    (notify: () => void) => {
      editor.on("transaction", notify);
      const stopReadAhead = readAhead.subscribe(notify);
      return () => {
        editor.off("transaction", notify);
        stopReadAhead();
      };
    },
    [editor, readAhead],
  );
  const read = useCallback(() => {
    if (!model.readsMany(editor.state.doc)) return model.read(editor.state);
    ahead.request();
    return READING;
  }, [model, editor, ahead]);
  const snapshot = useSyncExternalStore(subscribe, read);
  const navigate = useCallback(
    (index: number) => {
      const entry = model.read(editor.state).entries[index];
      if (entry) moveCaretToEntry(editor.view, entry);
    },
    [model, editor],
  );
  return { snapshot, navigate };
}
