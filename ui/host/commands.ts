// One function per host command. Each returns the command's result or rejects with the host's
// error string, unchanged: callers decide what the user sees.
import { invokeCommand, type BridgeTransport } from "./bridge";
import { encodePdfBase64 } from "./encodePdfBase64";

/** One entry of a folder listing. */
export interface DirectoryEntry {
  name: string;
  path: string;
  isDirectory: boolean;
}

/** What the host tells of a path. */
export interface FileMetadata {
  isDirectory: boolean;
  modifiedMs: number | null;
  /** A complete copy of the content an interrupted in-place save was writing, kept beside the file. */
  recoveryPath?: string | null;
}

/** The host's commands: files, dialogs, folders, fonts and the launch arguments. */
export interface HostCommands {
  listFontFamilies(): Promise<string[]>;
  /** Opens in `startFolder` when it exists, else where the last dialog left off, else at home. */
  openFileDialog(startFolder?: string | null): Promise<string | null>;
  readTextFile(path: string): Promise<string>;
  saveTextFile(path: string, content: string): Promise<null>;
  chooseSaveFilePath(): Promise<string | null>;
  saveHtmlFileDialog(content: string, suggestedFileName: string): Promise<string | null>;
  savePdfFileDialog(bytes: Uint8Array, suggestedFileName: string): Promise<string | null>;
  getFileMetadata(path: string): Promise<FileMetadata>;
  getLaunchArgs(): Promise<string[]>;
  openFolderDialog(): Promise<string | null>;
  listMarkdownDirectory(path: string): Promise<DirectoryEntry[]>;
  createMarkdownDocument(folder: string): Promise<string>;
  relocateMarkdownDocument(source: string, folder: string, name?: string | null): Promise<string>;
  deleteMarkdownDocument(path: string): Promise<null>;
  createBrowserDirectory(parent: string, name: string): Promise<string>;
}

/** The host's commands over a transport. */
export function createHostCommands(transport: BridgeTransport): HostCommands {
  const invoke = <T>(command: string, args?: Record<string, unknown>) => invokeCommand<T>(transport, command, args);
  return {
    listFontFamilies: () => invoke("list_font_families"),
    openFileDialog: (startFolder = null) => invoke("open_file_dialog", { startFolder }),
    readTextFile: (path) => invoke("read_text_file", { path }),
    saveTextFile: (path, content) => invoke("save_text_file", { path, content }),
    chooseSaveFilePath: () => invoke("choose_save_file_path"),
    saveHtmlFileDialog: (content, suggestedFileName) => invoke("save_html_file_dialog", { content, suggestedFileName }),
    savePdfFileDialog: async (bytes, suggestedFileName) =>
      invoke("save_pdf_file_dialog", { pdfBase64: await encodePdfBase64(bytes), suggestedFileName }),
    getFileMetadata: (path) => invoke("get_file_metadata", { path }),
    getLaunchArgs: () => invoke("get_launch_args"),
    openFolderDialog: () => invoke("open_folder_dialog"),
    listMarkdownDirectory: (path) => invoke("list_markdown_directory", { path }),
    createMarkdownDocument: (folder) => invoke("create_markdown_document", { folder }),
    relocateMarkdownDocument: (source, folder, name = null) =>
      invoke("relocate_markdown_document", { source, folder, name }),
    deleteMarkdownDocument: (path) => invoke("delete_markdown_document", { path }),
    createBrowserDirectory: (parent, name) => invoke("create_browser_directory", { parent, name }),
  };
}
