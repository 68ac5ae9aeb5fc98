// The low-level document flows: read a file into the store, create an untitled document, write
// the current Markdown to disk, read the current file again. Each answers a flow result; the
// user-facing handlers (userFlows.ts) turn results and failures into notifications.
import { normalizePath, samePath } from "../../common/samePath";
import { EMPTY_CANONICAL_MARKDOWN, EMPTY_EDITOR_HTML } from "../../editor/conversion";
import { parentFolder } from "../paths/documentPaths";
import { splitByteOrderMark, withByteOrderMark } from "./byteOrderMark";
import { mayWriteOverDisk, type Confirm } from "./diskChangeQuestion";
import { messageOrHostSentence } from "./failureMessage";
import type {
  ConfirmDiscardChanges,
  DocumentFlowServices,
  IsPathOpen,
  LoadWatch,
  OpenResult,
  ReloadResult,
  SaveResult,
  StartLoading,
} from "./flowTypes";

/** Shown when a file could not be opened, unless the page or the host gave a sentence of its own. */
export const OPEN_FAILED_MESSAGE = "Failed to open selected file.";
/** Shown when a reload failed, unless the page or the host gave a sentence of its own. */
export const RELOAD_FAILED_MESSAGE = "Failed to reload document from disk.";
/** Save As refuses a path another tab holds. */
export const ALREADY_OPEN_MESSAGE = "This file is already open in another tab.";

/** Thrown by a load the user cancelled; the flows end on it quietly, since the user ended them. */
export class LoadCancelledError extends Error {
  constructor() {
    super("The load was cancelled.");
    this.name = "LoadCancelledError";
  }
}

/** Whether a failure is a cancelled load. */
export function isLoadCancelled(failure: unknown): boolean {
  return failure instanceof LoadCancelledError;
}

// Loads nobody watches: nothing is shown and nothing cancels them.
const UNWATCHED: LoadWatch = { progress: () => undefined, isCancelled: () => false };

/**
 * Reads a file, converts it and records it as loaded under the path's normal form, with the host's
 * recovery copy if it kept one. `startLoading` shows the load and its progress; once it is
 * cancelled, the load records nothing and ends with `LoadCancelledError`. Failures propagate.
 */
export async function loadDocument(
  services: DocumentFlowServices,
  requestedPath: string,
  source: "open" | "reload",
  startLoading?: StartLoading,
): Promise<Extract<OpenResult, { kind: "opened" }>> {
  const { store, host, conversions } = services;
  // However the path was written where it came from, the tabs and the recent files see one form.
  const path = normalizePath(requestedPath);
  const watch = startLoading?.(path) ?? UNWATCHED;
  // Each answer may come after the user gave the load up; from then on nothing of it is kept.
  const stillWanted = <T>(value: T): T => {
    if (watch.isCancelled()) throw new LoadCancelledError();
    return value;
  };
  const progress = (share: number) => {
    if (!watch.isCancelled()) watch.progress(share);
  };
  // The start-up document may be read and converted already, or on the way.
  const early = (await services.earlyLoads?.take(path)) ?? null;
  // The file's time is asked for before its text (the host answers in order): a change made while the
  // file is read then shows later as a change from outside instead of being missed, and the answer
  // does not wait behind the conversion.
  const metadata = early?.metadata ?? host.getFileMetadata(path);
  metadata.catch(() => undefined); // a failure is taken where the answer is awaited
  const { text, hasByteOrderMark } = stillWanted(
    await (early?.read ?? host.readTextFile(path).then(splitByteOrderMark)),
  );
  const { editorContent, canonicalMarkdown, frontMatter, lossyContent } = stillWanted(
    await (early?.converted(progress) ?? conversions.markdownToEditor(text, progress)),
  );
  const { modifiedMs, recoveryPath } = stillWanted(await metadata);
  watch.progress(1);
  conversions.advanceConversionGeneration();
  store.getState().markLoaded({
    rawMarkdown: text,
    // A file as the editor writes it is its own canonical Markdown: one string then holds both.
    canonicalMarkdown: canonicalMarkdown === text ? text : canonicalMarkdown,
    path,
    fileMtime: modifiedMs,
    source,
    hasByteOrderMark,
    frontMatter,
    lossyContent,
  });
  const opened = { kind: "opened", html: editorContent, path } as const;
  // Hosts without recovery copies do not send the field at all.
  return typeof recoveryPath === "string" && recoveryPath !== "" ? { ...opened, recoveryPath } : opened;
}

// A Modified document is given up only with the user's consent, when the caller asks for it.
async function mayReplaceDocument(
  services: DocumentFlowServices,
  confirmDiscardChanges?: ConfirmDiscardChanges,
): Promise<boolean> {
  if (!services.store.getState().isDirty || !confirmDiscardChanges) return true;
  return confirmDiscardChanges();
}

/** Loads the file at this path, after asking when that would discard edits. */
export async function openDocumentPath(
  services: DocumentFlowServices,
  path: string,
  confirmDiscardChanges?: ConfirmDiscardChanges,
  startLoading?: StartLoading,
): Promise<OpenResult> {
  if (!(await mayReplaceDocument(services, confirmDiscardChanges))) return { kind: "cancelled" };
  try {
    return await loadDocument(services, path, "open", startLoading);
  } catch (failure) {
    if (isLoadCancelled(failure)) throw failure;
    return { kind: "error", path, message: messageOrHostSentence(failure, OPEN_FAILED_MESSAGE) };
  }
}

/** Asks for a file with the host's open dialog and loads it. A failing load propagates. */
export async function openDocumentWithDialog(
  services: DocumentFlowServices,
  confirmDiscardChanges?: ConfirmDiscardChanges,
  startLoading?: StartLoading,
): Promise<OpenResult> {
  if (!(await mayReplaceDocument(services, confirmDiscardChanges))) return { kind: "cancelled" };
  const activePath = services.store.getState().currentFilePath;
  const path = await services.host.openFileDialog(activePath === null ? null : parentFolder(activePath));
  if (!path) return { kind: "cancelled" };
  return loadDocument(services, path, "open", startLoading);
}

/** Starts an empty document that exists only in the editor; answers its editor HTML. */
export function createUntitledDocument(services: DocumentFlowServices): string {
  services.conversions.advanceConversionGeneration();
  services.store.getState().markNewUntitled({ canonicalMarkdown: EMPTY_CANONICAL_MARKDOWN });
  return EMPTY_EDITOR_HTML;
}

// What a save writes, taken when it starts: the Markdown, and the byte-order mark the file had.
interface SavedText {
  markdown: string;
  hasByteOrderMark: boolean;
}

function textToSave(services: DocumentFlowServices): SavedText {
  const { currentCanonicalMarkdown, activeDocument } = services.store.getState();
  return { markdown: currentCanonicalMarkdown, hasByteOrderMark: activeDocument.hasByteOrderMark };
}

// Writes the Markdown and moves the baseline to it. When the user typed while the file was being
// written, the newer text stays current and the document stays Modified, so nothing typed is lost.
// The mark goes only to the file: the baseline stays the text, so it never makes the document Modified.
async function writeAndRecord(
  { store, host }: DocumentFlowServices,
  path: string,
  { markdown, hasByteOrderMark }: SavedText,
  stillCurrent: () => boolean,
): Promise<void> {
  await host.saveTextFile(path, withByteOrderMark(markdown, hasByteOrderMark));
  const { modifiedMs } = await host.getFileMetadata(path);
  if (!stillCurrent()) return;
  const latest = store.getState().currentCanonicalMarkdown;
  store.getState().markSaved({ canonicalMarkdown: markdown, path, fileMtime: modifiedMs });
  if (latest !== markdown) store.setState({ currentCanonicalMarkdown: latest, isDirty: true });
}

/**
 * Saves to the document's own path; an untitled document asks for one. When the file changed or
 * vanished on disk since it was loaded or saved, `confirm` decides whether to write. Failures propagate.
 */
export async function saveDocument(
  services: DocumentFlowServices,
  isPathOpen: IsPathOpen,
  confirm: Confirm,
): Promise<SaveResult> {
  const { currentFilePath: path, activeDocument } = services.store.getState();
  const text = textToSave(services);
  if (path === null) return saveDocumentAs(services, isPathOpen);
  if (!(await mayWriteOverDisk(services, path, activeDocument.fileMtime, confirm))) return { kind: "cancelled" };
  await writeAndRecord(services, path, text, () => samePath(services.store.getState().currentFilePath, path));
  return { kind: "saved", path };
}

/** Asks for a path and saves there; the user chose the place, so nothing more is asked. Failures propagate. */
export async function saveDocumentAs(services: DocumentFlowServices, isPathOpen: IsPathOpen): Promise<SaveResult> {
  const text = textToSave(services);
  const chosen = await services.host.chooseSaveFilePath();
  if (!chosen) return { kind: "cancelled" };
  const path = normalizePath(chosen);
  if (isPathOpen(path)) throw new Error(ALREADY_OPEN_MESSAGE);
  await writeAndRecord(services, path, text, () => true);
  return { kind: "saved", path };
}

/** Reads the current file again, after asking when that would discard edits. */
export async function reloadDocument(
  services: DocumentFlowServices,
  confirmDiscardChanges?: ConfirmDiscardChanges,
  startLoading?: StartLoading,
): Promise<ReloadResult> {
  const path = services.store.getState().currentFilePath;
  if (path === null) return { kind: "noop" };
  if (!(await mayReplaceDocument(services, confirmDiscardChanges))) return { kind: "cancelled" };
  try {
    const { html } = await loadDocument(services, path, "reload", startLoading);
    return { kind: "reloaded", html };
  } catch (failure) {
    if (isLoadCancelled(failure)) throw failure;
    return { kind: "error", message: messageOrHostSentence(failure, RELOAD_FAILED_MESSAGE) };
  }
}
