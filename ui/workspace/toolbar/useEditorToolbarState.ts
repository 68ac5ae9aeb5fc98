import type { EditorState } from "@tiptap/pm/state";
import type { Editor } from "@tiptap/react";
import { useEffect, useState } from "react";

// The formatted editor's state as the toolbar shows it, worked out once per editor state (not per
// render) and handed to React only when something the toolbar shows changed, so typing does not
// re-render the toolbar.

function shallowEqual<T extends object>(a: T, b: T): boolean {
  const keys = Object.keys(a) as (keyof T)[];
  return keys.length === Object.keys(b).length && keys.every((key) => Object.is(a[key], b[key]));
}

/** `stateOf(editor.state)`, followed through the editor's transactions while `enabled`. */
export function useEditorToolbarState<T extends object>(
  editor: Editor,
  enabled: boolean,
  stateOf: (state: EditorState) => T,
): T | null {
  const [shown, setShown] = useState<T | null>(() => (enabled ? stateOf(editor.state) : null));
  useEffect(() => {
    if (!enabled) {
      setShown(null);
      return;
    }
    let last: EditorState | null = null;
    const follow = () => {
      if (editor.state === last) return;
      last = editor.state;
      const next = stateOf(editor.state);
      setShown((current) => (current && shallowEqual(current, next) ? current : next));
    };
    follow();
    editor.on("transaction", follow);
    return () => {
      editor.off("transaction", follow);
    };
  }, [editor, enabled, stateOf]);
  return enabled ? shown : null;
}
