// The low-level document flows: read a file into the store, create an untitled document, write
// the current Markdown to disk, read the current file again. Each answers a flow result; the
// user-facing handlers (userFlows.ts) turn results and failures into notifications.
import {
  advanceConversionGeneration,
  EMPTY_CANONICAL_MARKDOWN,
  EMPTY_EDITOR_HTML,
  markdownToEditor,
} from "../../editor/conversion";
import { chooseSaveFilePath, getFileMetadata, openFileDialog, readTextFile, saveTextFile } from "../../host/commands";
import { documentStore } from "../documentStore";
import { messageOf } from "./failureMessage";
import type { ConfirmDiscardChanges, IsPathOpen, OpenResult, ReloadResult, SaveResult } from "./flowTypes";

export const OPEN_FAILED_MESSAGE = "Failed to open selected file.";
export const RELOAD_FAILED_MESSAGE = "Failed to reload document from disk.";
export const ALREADY_OPEN_MESSAGE = "This file is already open in another tab.";

/** Reads a file, converts it and records it as loaded. Failures propagate. */
export async function loadDocument(
  path: string,
  source: "open" | "reload",
): Promise<{ kind: "opened"; html: string; path: string }> {
  const text = await readTextFile(path);
  const { editorContent, canonicalMarkdown } = await markdownToEditor(text);
  const { modifiedMs } = await getFileMetadata(path);
  advanceConversionGeneration();
  documentStore.getState().markLoaded({ rawMarkdown: text, canonicalMarkdown, path, fileMtime: modifiedMs, source });
  return { kind: "opened", html: editorContent, path };
}

// A Modified document is given up only with the user's consent, when the caller asks for it.
async function mayReplaceDocument(confirmDiscardChanges?: ConfirmDiscardChanges): Promise<boolean> {
  if (!documentStore.getState().isDirty || !confirmDiscardChanges) return true;
  return confirmDiscardChanges();
}

export async function openDocumentPath(
  path: string,
  confirmDiscardChanges?: ConfirmDiscardChanges,
): Promise<OpenResult> {
  if (!(await mayReplaceDocument(confirmDiscardChanges))) return { kind: "cancelled" };
  try {
    return await loadDocument(path, "open");
  } catch (failure) {
    return { kind: "error", path, message: messageOf(failure, OPEN_FAILED_MESSAGE) };
  }
}

/** Asks for a file with the host's open dialog and loads it. A failing load propagates. */
export async function openDocumentWithDialog(confirmDiscardChanges?: ConfirmDiscardChanges): Promise<OpenResult> {
  if (!(await mayReplaceDocument(confirmDiscardChanges))) return { kind: "cancelled" };
  const path = await openFileDialog();
  if (!path) return { kind: "cancelled" };
  return loadDocument(path, "open");
}

/** Starts an empty document that exists only in the editor; answers its editor HTML. */
export function createUntitledDocument(): string {
  advanceConversionGeneration();
  documentStore.getState().markNewUntitled({ canonicalMarkdown: EMPTY_CANONICAL_MARKDOWN });
  return EMPTY_EDITOR_HTML;
}

// Writes the Markdown and moves the baseline to it. When the user typed while the file was being
// written, the newer text stays current and the document stays Modified, so nothing typed is lost.
async function writeAndRecord(path: string, markdown: string, stillCurrent: () => boolean): Promise<void> {
  await saveTextFile(path, markdown);
  const { modifiedMs } = await getFileMetadata(path);
  if (!stillCurrent()) return;
  const latest = documentStore.getState().currentCanonicalMarkdown;
  documentStore.getState().markSaved({ canonicalMarkdown: markdown, path, fileMtime: modifiedMs });
  if (latest !== markdown) documentStore.setState({ currentCanonicalMarkdown: latest, isDirty: true });
}

/** Saves to the document's own path; an untitled document asks for one. Failures propagate. */
export async function saveDocument(isPathOpen: IsPathOpen): Promise<SaveResult> {
  const { currentFilePath: path, currentCanonicalMarkdown: markdown } = documentStore.getState();
  if (path === null) return saveDocumentAs(isPathOpen);
  await writeAndRecord(path, markdown, () => documentStore.getState().currentFilePath === path);
  return { kind: "saved", path };
}

/** Asks for a path and saves there. Failures propagate. */
export async function saveDocumentAs(isPathOpen: IsPathOpen): Promise<SaveResult> {
  const markdown = documentStore.getState().currentCanonicalMarkdown;
  const path = await chooseSaveFilePath();
  if (!path) return { kind: "cancelled" };
  if (isPathOpen(path)) throw new Error(ALREADY_OPEN_MESSAGE);
  await writeAndRecord(path, markdown, () => true);
  return { kind: "saved", path };
}

/** Reads the current file again, after asking when that would discard edits. */
export async function reloadDocument(confirmDiscardChanges?: ConfirmDiscardChanges): Promise<ReloadResult> {
  const path = documentStore.getState().currentFilePath;
  if (path === null) return { kind: "noop" };
  if (!(await mayReplaceDocument(confirmDiscardChanges))) return { kind: "cancelled" };
  try {
    const { html } = await loadDocument(path, "reload");
    return { kind: "reloaded", html };
  } catch (failure) {
    return { kind: "error", message: messageOf(failure, RELOAD_FAILED_MESSAGE) };
  }
}
