import { useEffect } from "react";
import { useDocumentStore } from "../documentStore";
import { useWorkspaceServices } from "../services/WorkspaceServicesProvider";
import { windowTitle } from "./windowTitle";

/** Keeps the window title in step with the active document. */
export function useWindowTitle(): void {
  const { store, host } = useWorkspaceServices();
  const title = useDocumentStore(store, (state) =>
    windowTitle({
      hasActiveDocument: state.hasActiveDocument,
      currentFilePath: state.currentFilePath,
      isDirty: state.isDirty,
    }),
  );
  useEffect(() => {
    host.setWindowTitle(title).catch(() => {
      // The title is a courtesy; the document is still shown in the tab and status bar.
    });
  }, [host, title]);
}
