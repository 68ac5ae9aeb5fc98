// The window title: the document's name, a "*" while it is Modified, and the application's title.
import { baseName } from "../paths/documentPaths";

export const APPLICATION_TITLE = "vellux v1.4.0";

export interface TitleInputs {
  hasActiveDocument: boolean;
  currentFilePath: string | null;
  isDirty: boolean;
}

export function windowTitle(inputs: TitleInputs): string {
  if (!inputs.hasActiveDocument) return APPLICATION_TITLE;
  const name = inputs.currentFilePath === null ? "Untitled" : baseName(inputs.currentFilePath);
  return `${inputs.isDirty ? "*" : ""}${name} - ${APPLICATION_TITLE}`;
}
