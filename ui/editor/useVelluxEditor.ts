import type { Editor } from "@tiptap/react";
import { useEffect, useReducer } from "react";
import type { EditorSession } from "./editorSession";

/**
 * The session's editor, for React components. With `rerenderOnTransaction` the component
 * re-renders after every transaction, for components that show editor state (toolbar, counts).
 */
export function useVelluxEditor(session: EditorSession, options: { rerenderOnTransaction?: boolean } = {}): Editor {
  const { editor } = session;
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const follow = options.rerenderOnTransaction ?? false;
  useEffect(() => {
    if (!follow) return;
    editor.on("transaction", rerender);
    return () => {
      editor.off("transaction", rerender);
    };
  }, [editor, follow]);
  return editor;
}
