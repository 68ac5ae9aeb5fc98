// Notices when another program changed the active document's file. It only flags the document:
// nothing is reloaded or overwritten; Reload and Save stay the user's decisions.
import { getFileMetadata } from "../../host/commands";
import { documentStore } from "../documentStore";

export type ExternalChangeCheck = () => Promise<void>;

export function createExternalChangeCheck(now: () => Date = () => new Date()): ExternalChangeCheck {
  let running = false;
  return async () => {
    if (running) return;
    const { currentFilePath: path, activeDocument } = documentStore.getState();
    const knownMtime = activeDocument.fileMtime;
    if (path === null || knownMtime === null) return;
    running = true;
    try {
      const { modifiedMs } = await getFileMetadata(path);
      // The answer is about the document as it was when the check started; a save, reload or
      // switch of document meanwhile makes it meaningless for the document shown now.
      const current = documentStore.getState();
      if (current.currentFilePath !== path || current.activeDocument.fileMtime !== knownMtime) return;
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
