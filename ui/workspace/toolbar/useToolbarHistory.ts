import { redoDepth, undoDepth } from "@tiptap/pm/history";
import type { EditorState } from "@tiptap/pm/state";
import type { Editor } from "@tiptap/react";
import type { SourceState } from "../../editor/source/sourceState";
import type { ToolbarHistory } from "./EditorToolbar";
import { useEditorToolbarState } from "./useEditorToolbarState";

const editorHistoryOf = (state: EditorState) => ({ canUndo: undoDepth(state) > 0, canRedo: redoDepth(state) > 0 });

/** Undo and Redo of the source text in source mode, otherwise of the formatted editor (focused first). */
export function useToolbarHistory(
  editor: Editor,
  hasDocument: boolean,
  source: { state: SourceState; undo(): void; redo(): void },
): ToolbarHistory {
  const sourceMode = source.state.mode;
  const formatted = useEditorToolbarState(editor, hasDocument && !sourceMode, editorHistoryOf);
  if (sourceMode) {
    return {
      canUndo: source.state.past.length > 0,
      canRedo: source.state.future.length > 0,
      undo: source.undo,
      redo: source.redo,
    };
  }
  return {
    canUndo: formatted?.canUndo ?? false,
    canRedo: formatted?.canRedo ?? false,
    undo: () => editor.chain().focus().undo().run(),
    redo: () => editor.chain().focus().redo().run(),
  };
}
