// Whether the file browser is shown and where it is rooted. Showing it while a saved document is
// active roots it at that document's folder, even when the folder did not change.
import { parentFolder } from "../paths/documentPaths";

export interface VersionedFolder {
  readonly path: string;
  readonly version: number;
}

export interface BrowserPanelState {
  readonly isBrowserVisible: boolean;
  readonly selectedBrowserFolder: string | null;
  readonly browserLocation: VersionedFolder | null;
  readonly folderRefresh: VersionedFolder | null;
}

export const INITIAL_BROWSER_PANEL: BrowserPanelState = {
  isBrowserVisible: false,
  selectedBrowserFolder: null,
  browserLocation: null,
  folderRefresh: null,
};

export function nextVersion(previous: VersionedFolder | null, path: string): VersionedFolder {
  return { path, version: (previous?.version ?? 0) + 1 };
}

export function toggleBrowserPanel(state: BrowserPanelState, currentFilePath: string | null): BrowserPanelState {
  if (state.isBrowserVisible || currentFilePath === null)
    return { ...state, isBrowserVisible: !state.isBrowserVisible };
  const folder = parentFolder(currentFilePath);
  return {
    ...state,
    isBrowserVisible: true,
    selectedBrowserFolder: folder,
    browserLocation: nextVersion(state.browserLocation, folder),
  };
}
