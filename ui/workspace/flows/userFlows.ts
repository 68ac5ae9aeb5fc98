// The document flows as the user starts them from the menu, the keyboard, the toolbar, the start
// screen or a drop. Each one runs only when no other document operation runs, holds the workspace's
// operation flag for its whole run, and ends in at most one notification.
import { forgetRecentFile, recordRecentFile, type AppState } from "../appState/appState";
import { isDroppableDocument } from "../paths/documentPaths";
import {
  createUntitledDocument,
  openDocumentPath,
  openDocumentWithDialog,
  reloadDocument,
  saveDocument,
  saveDocumentAs,
} from "./documentFlows";
import { messageOf, messageOrHostText } from "./failureMessage";
import type { DocumentOperationFlag, FlowContext } from "./flowTypes";

const UNKNOWN_ERROR = "Unknown error.";

export const UNSUPPORTED_DROP_MESSAGE = "Only Markdown (.md, .markdown) and text (.txt) files can be opened.";

/** Brings the canonical Markdown up to date, when there is an editor and a document to read. */
export async function reconcile(context: FlowContext): Promise<void> {
  if (!context.store.getState().hasActiveDocument) return;
  const html = context.getEditorHtml();
  if (html === null) return;
  await context.reconcileCanonicalFromEditorHtml(html);
}

function showOpened(context: FlowContext, html: string, path: string): void {
  context.setEditorHtml(html);
  context.onStateChanged(recordRecentFile(path));
}

export async function handleNew(context: FlowContext): Promise<void> {
  if (!context.beginNewTab()) return;
  try {
    await reconcile(context);
    if (context.store.getState().isDirty && !(await context.confirmDiscardChanges())) return;
    // Until the file browser offers a destination folder, New always starts an untitled document.
    context.setEditorHtml(createUntitledDocument(context));
  } catch (failure) {
    context.notify.error({ title: "New document failed", message: messageOrHostText(failure, UNKNOWN_ERROR) });
  } finally {
    context.finishNewTab();
  }
}

export async function handleOpen(context: FlowContext): Promise<void> {
  if (!context.beginNewTab()) return;
  try {
    const result = await openDocumentWithDialog(context, context.confirmDiscardChanges);
    if (result.kind !== "opened") return;
    showOpened(context, result.html, result.path);
  } catch (failure) {
    context.notify.error({ title: "Open failed", message: messageOf(failure, UNKNOWN_ERROR) });
  } finally {
    context.finishNewTab();
  }
}

export async function handleOpenRecent(context: FlowContext, path: string): Promise<void> {
  if (context.activateOpenPath(path)) return;
  if (!context.beginNewTab()) return;
  try {
    const result = await openDocumentPath(context, path, context.confirmDiscardChanges);
    if (result.kind === "error") {
      context.notify.error({ title: "Open recent failed", message: result.message });
      context.onStateChanged(forgetRecentFile(path));
    } else if (result.kind === "opened") {
      showOpened(context, result.html, result.path);
    }
  } catch (failure) {
    context.notify.error({ title: "Open recent failed", message: messageOf(failure, UNKNOWN_ERROR) });
  } finally {
    context.finishNewTab();
  }
}

interface SaveReport {
  success: string;
  failure: string;
  withPath: boolean;
}

const SAVE_REPORT: SaveReport = { success: "Saved", failure: "Save failed", withPath: false };
const SAVE_AS_REPORT: SaveReport = { success: "Saved as", failure: "Save As failed", withPath: true };

async function saveAndReport(context: FlowContext, save: typeof saveDocument, report: SaveReport): Promise<void> {
  try {
    await reconcile(context);
    const result = await save(context, context.isPathOpen);
    if (result.kind !== "saved") return;
    context.onStateChanged(recordRecentFile(result.path));
    context.notify.success(
      report.withPath ? { title: report.success, message: result.path } : { title: report.success },
    );
  } catch (failure) {
    context.notify.error({ title: report.failure, message: messageOf(failure, UNKNOWN_ERROR) });
  }
}

/**
 * The Save flow's steps for a caller that already holds the operation flag (closing a document,
 * deleting its file): reconcile, save (asking for a path when untitled), record and report.
 */
export function saveWithNotifications(context: FlowContext): Promise<void> {
  return saveAndReport(context, saveDocument, SAVE_REPORT);
}

async function runSave(
  context: FlowContext,
  flag: DocumentOperationFlag,
  save: typeof saveDocument,
  report: SaveReport,
): Promise<void> {
  if (flag.isSet() || !context.store.getState().hasActiveDocument) return;
  flag.set();
  try {
    await saveAndReport(context, save, report);
  } finally {
    flag.clear();
  }
}

export function handleSave(context: FlowContext, flag: DocumentOperationFlag): Promise<void> {
  return runSave(context, flag, saveDocument, SAVE_REPORT);
}

export function handleSaveAs(context: FlowContext, flag: DocumentOperationFlag): Promise<void> {
  return runSave(context, flag, saveDocumentAs, SAVE_AS_REPORT);
}

export async function handleReload(context: FlowContext, flag: DocumentOperationFlag): Promise<void> {
  if (flag.isSet()) return;
  flag.set();
  try {
    await reconcile(context);
    const result = await reloadDocument(context, context.confirmDiscardChanges);
    if (result.kind === "error") {
      context.notify.error({ title: "Reload failed", message: result.message });
    } else if (result.kind === "reloaded") {
      context.setEditorHtml(result.html);
      context.notify.info({ title: "Reloaded from disk" });
    }
  } catch (failure) {
    context.notify.error({ title: "Reload failed", message: messageOf(failure, UNKNOWN_ERROR) });
  } finally {
    flag.clear();
  }
}

/** Opens the first of the dropped paths; the others are ignored. */
export async function handleDroppedPaths(context: FlowContext, paths: readonly string[]): Promise<void> {
  const path = paths[0];
  if (path === undefined) return;
  if (!isDroppableDocument(path)) {
    context.notify.error({ title: "Unsupported file type", message: UNSUPPORTED_DROP_MESSAGE });
    return;
  }
  if (context.activateOpenPath(path)) return;
  if (!context.beginNewTab()) return;
  try {
    const result = await openDocumentPath(context, path, context.confirmDiscardChanges);
    if (result.kind === "error") {
      context.notify.error({ title: "Open failed", message: result.message });
    } else if (result.kind === "opened") {
      showOpened(context, result.html, result.path);
    }
  } catch (failure) {
    context.notify.error({ title: "Drop failed", message: messageOf(failure, UNKNOWN_ERROR) });
  } finally {
    context.finishNewTab();
  }
}

/**
 * The start-up open: the first command-line argument that is not an option, else the last
 * document when the setting allows. When nothing opens, the start screen stays.
 */
export async function runStartup(
  context: FlowContext,
  launchArgs: () => Promise<string[]>,
  appState: AppState,
): Promise<void> {
  let argument: string | undefined;
  try {
    argument = (await launchArgs()).find((arg) => !arg.startsWith("-"));
  } catch {
    argument = undefined;
  }

  if (argument !== undefined && context.beginNewTab()) {
    let opened = false;
    try {
      const result = await openDocumentPath(context, argument);
      if (result.kind === "error") {
        context.notify.error({ title: "Could not open file", message: result.message });
      } else if (result.kind === "opened") {
        showOpened(context, result.html, result.path);
        opened = true;
      }
    } catch (failure) {
      context.notify.error({ title: "Could not open file", message: messageOf(failure, UNKNOWN_ERROR) });
    } finally {
      context.finishNewTab();
    }
    if (opened) return;
  }

  const lastPath = appState.lastOpenedFilePath;
  if (!appState.settings.reopenLastFileOnStartup || lastPath === null) return;
  if (!context.beginNewTab()) return;
  try {
    const result = await openDocumentPath(context, lastPath);
    if (result.kind === "opened") {
      showOpened(context, result.html, result.path);
    } else if (result.kind === "error") {
      context.onStateChanged(forgetRecentFile(lastPath));
      context.notify.warning({ title: "Could not reopen last file", message: result.message, timeoutMs: 3200 });
    }
  } catch (failure) {
    context.notify.warning({
      title: "Could not reopen last file",
      message: messageOf(failure, UNKNOWN_ERROR),
      timeoutMs: 3200,
    });
  } finally {
    context.finishNewTab();
  }
}
