// The document flows as the user starts them from the menu, the keyboard, the toolbar, the start
// screen or a drop. Each one runs only when no other document operation runs, holds the workspace's
// operation flag for its whole run, and ends in at most one notification.
import { normalizePath } from "../../common/samePath";
import { forgetRecentFile, recordRecentFile, type AppState } from "../appState/appState";
import { baseName, isDroppableDocument } from "../paths/documentPaths";
import {
  createUntitledDocument,
  isLoadCancelled,
  openDocumentPath,
  openDocumentWithDialog,
  reloadDocument,
  saveDocument,
  saveDocumentAs,
} from "./documentFlows";
import { launchDocumentArgument } from "./earlyLoad";
import { messageOf, messageOrHostSentence, messageOrHostText } from "./failureMessage";
import { contentDroppedBySave, lossySaveQuestion } from "./lossySaveQuestion";
import type { DocumentOperationFlag, FlowContext, OpenResult } from "./flowTypes";

type OpenedResult = Extract<OpenResult, { kind: "opened" }>;

const UNKNOWN_ERROR = "Unknown error.";

/** What a drop of a file that is not a document says. */
export const UNSUPPORTED_DROP_MESSAGE = "Only Markdown (.md, .markdown) and text (.txt) files can be opened.";

/** Brings the canonical Markdown up to date, when there is an editor and a document to read. */
export async function reconcile(context: FlowContext): Promise<void> {
  if (!context.store.getState().hasActiveDocument) return;
  const html = context.getEditorHtml();
  if (html === null) return;
  await context.reconcileCanonicalFromEditorHtml(html);
}

/** The title of the warning about a recovery copy beside an opened file. */
export const RECOVERY_COPY_TITLE = "Last save was interrupted";

/** What the warning about a recovery copy says. */
export function recoveryCopyMessage(path: string, recoveryPath: string): string {
  return (
    `The last save of ${baseName(path)} was interrupted. The copy ${recoveryPath} holds the complete ` +
    "content that was being saved."
  );
}

// Long enough to read and note a path; the close button takes it away sooner.
const RECOVERY_WARNING_MS = 15_000;

function showOpened(context: FlowContext, { html, path, recoveryPath }: OpenedResult): void {
  context.setEditorHtml(html);
  context.onStateChanged(recordRecentFile(path));
  if (recoveryPath !== undefined) {
    context.notify.warning({
      title: RECOVERY_COPY_TITLE,
      message: recoveryCopyMessage(path, recoveryPath),
      timeoutMs: RECOVERY_WARNING_MS,
    });
  }
}

/** Tells the user about a failure, given the sentence to show. */
type Report = (message: string) => void;

const errorReport =
  (context: FlowContext, title: string): Report =>
  (message) =>
    context.notify.error({ title, message });

/**
 * The shape of every flow that brings a document into a tab: it runs only when no other document
 * operation runs, the tab is announced for its whole run, and a failure it throws is reported once.
 * A load the user cancelled ended the announcement already, and another operation may run by now:
 * the flow then ends without touching anything.
 */
async function inNewTab(
  context: FlowContext,
  reportFailure: (failure: unknown) => void,
  run: () => Promise<void>,
): Promise<void> {
  if (!context.beginNewTab()) return;
  let cancelled = false;
  try {
    await run();
  } catch (failure) {
    cancelled = isLoadCancelled(failure);
    if (!cancelled) reportFailure(failure);
  } finally {
    if (!cancelled) context.finishNewTab();
  }
}

const reportThrown =
  (report: Report) =>
  (failure: unknown): void =>
    report(messageOf(failure, UNKNOWN_ERROR));

/** Reads a path into the announced tab; a file it cannot read goes to `unreadable`. Answers whether it opened. */
async function openPathInTab(
  context: FlowContext,
  path: string,
  unreadable: Report,
  confirmDiscardChanges?: FlowContext["confirmDiscardChanges"],
): Promise<boolean> {
  const result = await openDocumentPath(context, path, confirmDiscardChanges, context.startLoading);
  if (result.kind === "error") unreadable(result.message);
  else if (result.kind === "opened") showOpened(context, result);
  return result.kind === "opened";
}

/** New: an untitled document in a new tab. */
export function handleNew(context: FlowContext): Promise<void> {
  const report = errorReport(context, "New document failed");
  return inNewTab(
    context,
    (failure) => report(messageOrHostText(failure, UNKNOWN_ERROR)),
    async () => {
      await reconcile(context);
      if (context.store.getState().isDirty && !(await context.confirmDiscardChanges())) return;
      // Until the file browser offers a destination folder, New always starts an untitled document.
      context.setEditorHtml(createUntitledDocument(context));
    },
  );
}

/** Open: the file chosen in the open dialog, in a new tab. */
export function handleOpen(context: FlowContext): Promise<void> {
  const report = errorReport(context, "Open failed");
  const reportFailure = (failure: unknown) => report(messageOrHostSentence(failure, UNKNOWN_ERROR));
  return inNewTab(context, reportFailure, async () => {
    const result = await openDocumentWithDialog(context, context.confirmDiscardChanges, context.startLoading);
    if (result.kind === "opened") showOpened(context, result);
  });
}

/** Open Recent: the tab already holding the path, else the file in a new tab; a file that is gone is forgotten. */
export async function handleOpenRecent(context: FlowContext, path: string): Promise<void> {
  if (context.activateOpenPath(path)) return;
  const report = errorReport(context, "Open recent failed");
  const forgetAndReport: Report = (message) => {
    report(message);
    context.onStateChanged(forgetRecentFile(path));
  };
  await inNewTab(context, reportThrown(report), async () => {
    await openPathInTab(context, path, forgetAndReport, context.confirmDiscardChanges);
  });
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
    // A save that would drop what the formatted editor cannot hold asks first; Cancel writes nothing.
    const dropped = contentDroppedBySave(context.store.getState(), context.isSourceMode());
    if (dropped !== null && !(await context.confirm(lossySaveQuestion(dropped)))) return;
    const result = await save(context, context.isPathOpen, context.confirm);
    if (result.kind !== "saved") return;
    // The content is gone from the file now: later saves have nothing left to ask about.
    if (dropped !== null) context.store.getState().forgetLossyContent();
    context.onStateChanged(recordRecentFile(result.path));
    context.notify.success(
      report.withPath ? { title: report.success, message: result.path } : { title: report.success },
    );
  } catch (failure) {
    // The host's reason (permission denied, disk full, folder gone) is what the user needs here.
    context.notify.error({ title: report.failure, message: messageOrHostText(failure, UNKNOWN_ERROR) });
  }
}

/**
 * The Save flow's steps for a caller that already holds the operation flag (closing a document,
 * deleting its file): reconcile, save (asking for a path when untitled), record and report.
 */
export function saveWithNotifications(context: FlowContext): Promise<void> {
  return saveAndReport(context, saveDocument, SAVE_REPORT);
}

/**
 * Runs a document operation that stays in the active tab, only when no other one runs. A load the
 * user cancelled cleared the flag already, and another operation may hold it by now.
 */
async function holdingFlag(flag: DocumentOperationFlag, run: () => Promise<void>): Promise<void> {
  if (flag.isSet()) return;
  flag.set();
  let cancelled = false;
  try {
    await run();
  } catch (failure) {
    cancelled = isLoadCancelled(failure);
    if (!cancelled) throw failure;
  } finally {
    if (!cancelled) flag.clear();
  }
}

function runSave(
  context: FlowContext,
  flag: DocumentOperationFlag,
  save: typeof saveDocument,
  report: SaveReport,
): Promise<void> {
  if (!context.store.getState().hasActiveDocument) return Promise.resolve();
  return holdingFlag(flag, () => saveAndReport(context, save, report));
}

/** Save: the active document to its own path, or to a chosen one when untitled. */
export function handleSave(context: FlowContext, flag: DocumentOperationFlag): Promise<void> {
  return runSave(context, flag, saveDocument, SAVE_REPORT);
}

/** Save As: the active document to a chosen path. */
export function handleSaveAs(context: FlowContext, flag: DocumentOperationFlag): Promise<void> {
  return runSave(context, flag, saveDocumentAs, SAVE_AS_REPORT);
}

/** Reload: the active document read again from its file, after asking when edits would be lost. */
export function handleReload(context: FlowContext, flag: DocumentOperationFlag): Promise<void> {
  const report = errorReport(context, "Reload failed");
  return holdingFlag(flag, async () => {
    try {
      await reconcile(context);
      const result = await reloadDocument(context, context.confirmDiscardChanges, context.startLoading);
      context.endLoading();
      if (result.kind === "error") {
        report(result.message);
      } else if (result.kind === "reloaded") {
        context.setEditorHtml(result.html);
        context.notify.info({ title: "Reloaded from disk" });
      }
    } catch (failure) {
      if (isLoadCancelled(failure)) throw failure;
      context.endLoading();
      reportThrown(report)(failure);
    }
  });
}

/** Opens the first of the dropped paths; the others are ignored. */
export async function handleDroppedPaths(context: FlowContext, paths: readonly string[]): Promise<void> {
  if (paths[0] === undefined) return;
  const path = normalizePath(paths[0]);
  if (!isDroppableDocument(path)) {
    context.notify.error({ title: "Unsupported file type", message: UNSUPPORTED_DROP_MESSAGE });
    return;
  }
  if (context.activateOpenPath(path)) return;
  await inNewTab(context, reportThrown(errorReport(context, "Drop failed")), async () => {
    await openPathInTab(context, path, errorReport(context, "Open failed"), context.confirmDiscardChanges);
  });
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
    argument = launchDocumentArgument(await launchArgs());
  } catch {
    argument = undefined;
  }

  if (argument !== undefined) {
    const report = errorReport(context, "Could not open file");
    let opened = false;
    await inNewTab(context, reportThrown(report), async () => {
      opened = await openPathInTab(context, argument, report);
    });
    if (opened) return;
  }

  const lastPath = appState.lastOpenedFilePath;
  if (!appState.settings.reopenLastFileOnStartup || lastPath === null) return;
  const warn: Report = (message) =>
    context.notify.warning({ title: "Could not reopen last file", message, timeoutMs: 3200 });
  const forgetAndWarn: Report = (message) => {
    context.onStateChanged(forgetRecentFile(lastPath));
    warn(message);
  };
  await inNewTab(context, reportThrown(warn), async () => {
    await openPathInTab(context, lastPath, forgetAndWarn);
  });
}
