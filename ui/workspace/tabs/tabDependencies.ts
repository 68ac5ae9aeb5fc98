// What the tab layer needs of the rest of the page: the one formatted editor, the one source
// editor, the scroll container, the document store, and the flows' questions and Save.
import type { EditorState } from "@tiptap/pm/state";
import type { SourceSnapshot } from "../../editor/source/sourceState";
import type { DocumentFields } from "../documentStore";
import type { DocumentOperationFlag } from "../flows/flowTypes";
import type { SaveChangesChoice } from "../prompts/promptTypes";

/** Where the editor area is scrolled to. */
export interface ScrollOffsets {
  readonly scrollTop: number;
  readonly scrollLeft: number;
}

/** Everything a tab keeps of its document while another tab is shown. */
export interface TabSnapshot extends ScrollOffsets {
  readonly document: DocumentFields;
  readonly editorState: EditorState | null;
  readonly source: SourceSnapshot;
}

/** What the tabs need of the formatted editor. */
export interface TabEditorPort {
  getEditorHtml(): string | null;
  /** Loads HTML as a fresh document (see `setEditorHtml` of the editor session). */
  loadEditorHtml(html: string): void;
  captureState(): EditorState | null;
  /** Puts a saved state back unchanged, undo history included, as a programmatic load. */
  restoreState(state: EditorState): void;
  focus(): void;
  setDocumentSwitching(switching: boolean): void;
  advanceDocumentSwitchCounter(): void;
  invalidateConversions(): void;
}

/** What the tabs need of the source editor. */
export interface TabSourcePort {
  capture(): SourceSnapshot;
  /** Puts a tab's source state back; the text area takes the focus unless `focusOnLoad` is false. */
  restore(snapshot: SourceSnapshot, focusOnLoad?: boolean): void;
  reset(text: string): void;
  setMode(on: boolean): void;
}

/** Reads and writes the scroll offsets of the editor area. */
export interface ScrollPort {
  read(): ScrollOffsets;
  write(offsets: ScrollOffsets): void;
}

/** What the tabs need of the document store: the shown document's fields. */
export interface TabDocumentPort {
  read(): DocumentFields;
  /** Makes a tab's fields the shown document's. */
  write(fields: DocumentFields): void;
  /** Back to no document, when the last tab closes. */
  reset(): void;
  /** Calls the listener with the fields after and before each change; answers the unsubscribe. */
  subscribe(listener: (next: DocumentFields, previous: DocumentFields) => void): () => void;
}

/** Everything the tab layer is made from. */
export interface TabLayerDependencies {
  editor: TabEditorPort;
  source: TabSourcePort;
  scroll: ScrollPort;
  document: TabDocumentPort;
  flag: DocumentOperationFlag;
  confirmDiscard(): Promise<boolean>;
  requestSaveChanges(): Promise<SaveChangesChoice>;
  /** The Save flow's steps with its notifications; the caller holds the operation flag. */
  saveWithNotifications(): Promise<void>;
  /** Records a new untitled document in the store and answers its editor HTML. */
  createUntitledDocument(): string;
  /** Called after every activation (the toolbar re-reads what it shows). */
  onActivated?(): void;
  newTabId?: () => string;
}
