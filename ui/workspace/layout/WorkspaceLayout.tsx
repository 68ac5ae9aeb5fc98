import type { CSSProperties, ReactNode } from "react";
import { DropOverlay } from "./DropOverlay";

export interface WorkspaceSlots {
  toolbar?: ReactNode;
  findBar?: ReactNode;
  tabStrip?: ReactNode;
  fileBrowser?: ReactNode;
  dialogs?: ReactNode;
  statusBar?: ReactNode;
}

export interface WorkspaceLayoutProps extends WorkspaceSlots {
  /** The start screen or the editor area. */
  editorArea: ReactNode;
  editorFontFamily: string | null;
  codeFontFamily: string | null;
  isDragOver: boolean;
}

function fontList(family: string | null): string | undefined {
  return family === null ? undefined : `"${family.replaceAll('"', '\\"')}"`;
}

/**
 * The workspace from top to bottom: toolbar, find bar, tab strip, the main row (file browser and
 * editor area), the dialogs and the status bar. The places whose parts do not exist yet stay empty.
 */
export function WorkspaceLayout(props: WorkspaceLayoutProps) {
  const fonts = {
    "--selected-editor-font": fontList(props.editorFontFamily),
    "--selected-code-font": fontList(props.codeFontFamily),
  } as CSSProperties;
  return (
    <div className="app-shell">
      {props.toolbar}
      {props.findBar}
      {props.tabStrip}
      <div className="workspace-main" style={fonts}>
        {props.fileBrowser}
        {props.editorArea}
      </div>
      {props.dialogs}
      {props.statusBar}
      {props.isDragOver ? <DropOverlay /> : null}
    </div>
  );
}
