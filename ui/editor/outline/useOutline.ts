import type { Editor } from "@tiptap/react";
import { useCallback, useMemo, useSyncExternalStore } from "react";
import { createOutlineModel, type OutlineSnapshot } from "./outlineModel";
import { moveCaretToEntry } from "./outlineNavigation";

/** The outline of the editor's current state, and the move to one of its entries. */
export interface OutlineView {
  readonly snapshot: OutlineSnapshot;
  /** Moves the caret to the entry at this index of the current list. */
  navigate(index: number): void;
}

/**
 * Follows the editor's transactions. The snapshot is read from the editor's current state, so a state
 * put in place without a transaction (another tab's) shows at the next render.
 */
export function useOutline(editor: Editor): OutlineView {
  const model = useMemo(createOutlineModel, []);
  const subscribe = useCallback(
    (notify: () => void) => {
      editor.on("transaction", notify);
      return () => {
        editor.off("transaction", notify);
      };
    },
    [editor],
  );
  const read = useCallback(() => model.read(editor.state), [model, editor]);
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
