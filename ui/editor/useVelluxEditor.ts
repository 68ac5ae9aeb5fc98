import type { Editor } from "@tiptap/react";
import { useEffect, useReducer } from "react";
import { createVelluxEditor } from "./editorSession";

/**
 * The page's one editor, for React components. With `rerenderOnTransaction` the component
 * re-renders after every transaction, for components that show editor state (toolbar, counts).
 */
export function useVelluxEditor(options: { rerenderOnTransaction?: boolean } = {}): Editor {
  const editor = createVelluxEditor();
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
