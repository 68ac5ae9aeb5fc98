// Notices when another program changed the active document's file. It only flags the document:
// nothing is reloaded or overwritten; Reload and Save stay the user's decisions.
import { samePath } from "../../common/samePath";
import type { DocumentFlowServices } from "./flowTypes";

/** One check of the active document's file; a check started while one runs does nothing. */
export type ExternalChangeCheck = () => Promise<void>;

/** The check the workspace runs when the window gets the focus or becomes visible again. */
export function createExternalChangeCheck(
  { store, host }: Pick<DocumentFlowServices, "store" | "host">,
  now: () => Date = () => new Date(),
): ExternalChangeCheck {
  let running = false;
  return async () => {
    if (running) return;
    const { currentFilePath: path, activeDocument } = store.getState();
    const knownMtime = activeDocument.fileMtime;
    if (path === null || knownMtime === null) return;
    running = true;
    try {
      const { modifiedMs } = await host.getFileMetadata(path);
      // The answer is about the document as it was when the check started; a save, reload or
      // switch of document meanwhile makes it meaningless for the document shown now.
      const current = store.getState();
      if (!samePath(current.currentFilePath, path) || current.activeDocument.fileMtime !== knownMtime) return;
      if (modifiedMs !== null && modifiedMs !== knownMtime) {
        current.markExternalChangeWarning({ detectedAt: now().toISOString(), detectedMtime: modifiedMs });
      }
    } catch {
      // A file that cannot be queried (deleted, for instance) changes nothing.
    } finally {
      running = false;
    }
  };
}
