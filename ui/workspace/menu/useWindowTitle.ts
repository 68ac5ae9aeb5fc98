import { useEffect } from "react";
import { setWindowTitle } from "../../host/window";
import { documentStore, useDocumentStore } from "../documentStore";
import { windowTitle } from "./windowTitle";

/** Keeps the window title in step with the active document. */
export function useWindowTitle(): void {
  const title = useDocumentStore(documentStore, (state) =>
    windowTitle({
      hasActiveDocument: state.hasActiveDocument,
      currentFilePath: state.currentFilePath,
      isDirty: state.isDirty,
    }),
  );
  useEffect(() => {
    setWindowTitle(title).catch(() => {
      // The title is a courtesy; the document is still shown in the tab and status bar.
    });
  }, [title]);
}
