import type { ReactNode } from "react";
import { selectedFontVariables } from "../appearance/selectedFonts";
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

/**
 * The workspace from top to bottom: toolbar, find bar, tab strip, the main row (file browser and
 * editor area), the dialogs and the status bar. The places whose parts do not exist yet stay empty.
 */
export function WorkspaceLayout(props: WorkspaceLayoutProps) {
  const fonts = selectedFontVariables(props.editorFontFamily, props.codeFontFamily);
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
