// Undo and Redo from the Edit menu: a focused input field undoes its own typing; otherwise the
// source history in source mode, and the formatted editor's history outside it.

export interface UndoTargets {
  sourceMode: boolean;
  sourceUndo(): void;
  sourceRedo(): void;
  editorUndo(): void;
  editorRedo(): void;
}

export function runEditHistory(
  direction: "undo" | "redo",
  targets: UndoTargets,
  focused: Element | null = document.activeElement,
): void {
  if (focused instanceof HTMLInputElement) {
    // The browser's own history of the field.
    document.execCommand(direction);
    return;
  }
  if (targets.sourceMode) {
    if (direction === "undo") targets.sourceUndo();
    else targets.sourceRedo();
    return;
  }
  if (direction === "undo") targets.editorUndo();
  else targets.editorRedo();
}
