// The records the document flows answer with, and the one record of callbacks through which a
// flow reaches the rest of the workspace.
import type { Conversions } from "../../editor/conversion/conversions";
import type { HostCommands } from "../../host/commands";
import type { AppState } from "../appState/appState";
import type { DocumentStore } from "../documentStore";
import type { EarlyLoads } from "./earlyLoad";
import type { ConfirmRequest, Notify, SaveChangesChoice } from "../prompts/promptTypes";

/** What a document flow ended with. */
export type FlowResult =
  | { readonly kind: "opened"; readonly html: string; readonly path: string; readonly recoveryPath?: string }
  | { readonly kind: "cancelled" }
  | { readonly kind: "error"; readonly message: string; readonly path?: string }
  | { readonly kind: "saved"; readonly path: string }
  | { readonly kind: "reloaded"; readonly html: string }
  | { readonly kind: "noop" }
  | { readonly kind: "exported"; readonly file: { readonly format: "html" | "pdf"; readonly path: string } };

/** What opening ends with. */
export type OpenResult = Extract<FlowResult, { kind: "opened" | "cancelled" | "error" }>;
/** What saving ends with. */
export type SaveResult = Extract<FlowResult, { kind: "saved" | "cancelled" }>;
/** What reloading ends with. */
export type ReloadResult = Extract<FlowResult, { kind: "reloaded" | "cancelled" | "error" | "noop" }>;

/** Asks whether unsaved changes may be discarded. */
export type ConfirmDiscardChanges = () => Promise<boolean>;

/** What a load tells the workspace while it runs, and how it learns that the user gave it up. */
export interface LoadWatch {
  /** The share of the work done, from 0 to 1; null while it cannot be measured (the file is read). */
  progress(share: number | null): void;
  /** True once the user cancelled the load: nothing of it may be kept or shown. */
  isCancelled(): boolean;
}

/** Shows that the file at this path is being opened; answers the watch of that load. */
export type StartLoading = (path: string) => LoadWatch;

/** Tells whether a tab other than the active one holds a document with this path. */
export type IsPathOpen = (path: string) => boolean;

/** The live objects the document flows work on: the store, the host's file commands and the conversions. */
export interface DocumentFlowServices {
  readonly store: DocumentStore;
  readonly host: Pick<
    HostCommands,
    "readTextFile" | "saveTextFile" | "getFileMetadata" | "openFileDialog" | "chooseSaveFilePath"
  >;
  readonly conversions: Pick<Conversions, "markdownToEditor" | "advanceConversionGeneration">;
  /** The start-up document's load, begun before the workspace was drawn; none in most tests. */
  readonly earlyLoads?: Pick<EarlyLoads, "take">;
}

/** Everything a user flow works with: the live objects and the workspace's callbacks. */
export interface FlowContext extends DocumentFlowServices {
  /** The formatted editor's current HTML, or null when no editor exists. */
  getEditorHtml(): string | null;
  /** Puts HTML into the editor as a fresh document and files it into the right tab. */
  setEditorHtml(html: string): void;
  /** Brings the canonical Markdown and the Modified flag up to date from the editor HTML. */
  reconcileCanonicalFromEditorHtml(html: string): Promise<string>;
  /** Whether the document is edited as Markdown source (saves then write the text as typed). */
  isSourceMode(): boolean;
  confirmDiscardChanges: ConfirmDiscardChanges;
  notify: Notify;
  /** Asks a yes/no question with the prompt service (answers false for Cancel or Escape). */
  confirm(request: ConfirmRequest): Promise<boolean>;
  /** Adopts a new application state record. */
  onStateChanged(state: AppState): void;
  isPathOpen: IsPathOpen;
  /** Activates the tab holding this path and answers true; false when no tab holds it. */
  activateOpenPath(path: string): boolean;
  /** Shows the file being opened (in the announced tab, or the active one for a reload) until it is filed. */
  startLoading: StartLoading;
  /** Takes away the sign of a load that ended without a document in the active tab (a failed reload). */
  endLoading(): void;
  /** Announces that the next document gets a new tab; false while another document operation runs. */
  beginNewTab(): boolean;
  finishNewTab(): void;
  onPathChanged(oldPath: string, newPath: string): void;
  beforeDeletePath(path: string): Promise<boolean>;
  onDeletedPath(path: string): void;
}

/** The workspace's "one document operation at a time" flag. */
export interface DocumentOperationFlag {
  isSet(): boolean;
  set(): void;
  clear(): void;
}

/** The discard question: the only prompt of the flows themselves (Reload shows it). */
export const DISCARD_CHANGES_PROMPT: ConfirmRequest = {
  title: "Discard unsaved changes?",
  message: "Your unsaved edits will be lost.",
  confirmLabel: "Discard",
  cancelLabel: "Keep Editing",
  variant: "danger",
  confirmOnEnter: false,
};

export type { SaveChangesChoice };
