// Before a Save writes over the document's file, the file on disk is compared with the one that was
// loaded or last saved: another program (or another vellux window) may have changed or deleted it
// meanwhile, and writing blindly would lose that program's work without a word.
import { displayName } from "../paths/documentPaths";
import type { ConfirmRequest } from "../prompts/promptTypes";
import type { DocumentFlowServices } from "./flowTypes";

/** Asks the user a yes/no question (the prompt service's `confirm`). */
export type Confirm = (request: ConfirmRequest) => Promise<boolean>;

/** The question asked when the file changed on disk since it was opened or saved. */
export function changedOnDiskPrompt(path: string): ConfirmRequest {
  return {
    title: "File changed on disk",
    message:
      `Another program changed "${displayName(path)}" (${path}) since it was opened or saved here. ` +
      "Overwrite it with this version?",
    confirmLabel: "Overwrite",
    cancelLabel: "Cancel",
    variant: "danger",
    confirmOnEnter: false,
  };
}

/** The question asked when the file was deleted since it was opened or saved. */
export function deletedOnDiskPrompt(path: string): ConfirmRequest {
  return {
    title: "File deleted on disk",
    message:
      `"${displayName(path)}" (${path}) was deleted or moved away by another program since it was opened or ` +
      "saved here. Save this version there again?",
    confirmLabel: "Save",
    cancelLabel: "Cancel",
    variant: "danger",
    confirmOnEnter: false,
  };
}

// The host answers a missing file with the operating system's text for it.
const isMissingFile = (failure: unknown) => typeof failure === "string" && failure.startsWith("No such file");

/**
 * Whether the document may be written to its path: true when the file is as it was loaded or last
 * saved, otherwise the user's answer. A file whose time cannot be compared is written as before.
 */
export async function mayWriteOverDisk(
  { host }: Pick<DocumentFlowServices, "host">,
  path: string,
  knownMtime: number | null,
  confirm: Confirm,
): Promise<boolean> {
  if (knownMtime === null) return true;
  let modifiedMs: number | null;
  try {
    ({ modifiedMs } = await host.getFileMetadata(path));
  } catch (failure) {
    if (isMissingFile(failure)) return confirm(deletedOnDiskPrompt(path));
    // Any other refusal is the write's to report: it will meet the same cause.
    return true;
  }
  if (modifiedMs === null || modifiedMs === knownMtime) return true;
  return confirm(changedOnDiskPrompt(path));
}
