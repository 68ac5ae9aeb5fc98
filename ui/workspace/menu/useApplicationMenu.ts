import { useEffect, useMemo, useRef } from "react";
import { buildApplicationMenu, menuActionFor, type MenuAction, type MenuInputs } from "./applicationMenu";
import { useWorkspaceServices } from "../services/WorkspaceServicesProvider";
import { createMenuInstaller } from "./menuInstaller";

/**
 * Keeps the native menu bar in step with its inputs and runs the action of every activated item.
 * The handler and the recent files are read when an item is activated, so they are always current.
 */
export function useApplicationMenu(inputs: MenuInputs, runAction: (action: MenuAction) => void): void {
  const { host } = useWorkspaceServices();
  const install = useMemo(() => createMenuInstaller(host.setApplicationMenu), [host]);
  const latest = useRef({ inputs, runAction });
  latest.current = { inputs, runAction };

  const {
    activeDialog,
    currentFilePath,
    hasActiveDocument,
    sourceMode,
    recentFiles,
    isOutlineVisible,
    isBrowserVisible,
  } = inputs;
  useEffect(() => {
    void install(() =>
      buildApplicationMenu({
        activeDialog,
        currentFilePath,
        hasActiveDocument,
        sourceMode,
        recentFiles,
        isOutlineVisible,
        isBrowserVisible,
      }),
    );
  }, [
    install,
    activeDialog,
    currentFilePath,
    hasActiveDocument,
    sourceMode,
    recentFiles,
    isOutlineVisible,
    isBrowserVisible,
  ]);

  useEffect(() => {
    let stop: () => void = () => undefined;
    try {
      stop = host.onMenuActivated((id) => {
        const action = menuActionFor(id, latest.current.inputs.recentFiles);
        if (action) latest.current.runAction(action);
      });
    } catch {
      // Without menu events the page's own shortcuts still serve.
    }
    return () => stop();
  }, [host]);
}
