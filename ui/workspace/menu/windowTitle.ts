// The window title: the document's name, a "*" while it is Modified, and the application's title.
import { baseName } from "../paths/documentPaths";

export interface TitleInputs {
  hasActiveDocument: boolean;
  currentFilePath: string | null;
  isDirty: boolean;
}

/** The title for the inputs, ending in the application's name and `version` (by default this build's). */
export function windowTitle(inputs: TitleInputs, version: string = __VELLUX_VERSION__): string {
  const applicationTitle = `vellux v${version}`;
  if (!inputs.hasActiveDocument) return applicationTitle;
  const name = inputs.currentFilePath === null ? "Untitled" : baseName(inputs.currentFilePath);
  return `${inputs.isDirty ? "*" : ""}${name} - ${applicationTitle}`;
}
