// One function per host command. Each returns the command's result or rejects with the host's
// error string, unchanged: callers decide what the user sees.
import { invoke } from "./bridge";
import { encodePdfBase64 } from "./encodePdfBase64";

export interface DirectoryEntry {
  name: string;
  path: string;
  isDirectory: boolean;
}

export interface FileMetadata {
  isDirectory: boolean;
  modifiedMs: number | null;
}

export const listFontFamilies = () => invoke<string[]>("list_font_families");
export const openFileDialog = () => invoke<string | null>("open_file_dialog");
export const readTextFile = (path: string) => invoke<string>("read_text_file", { path });
export const saveTextFile = (path: string, content: string) => invoke<null>("save_text_file", { path, content });
export const chooseSaveFilePath = () => invoke<string | null>("choose_save_file_path");
export const saveHtmlFileDialog = (content: string, suggestedFileName: string) =>
  invoke<string | null>("save_html_file_dialog", { content, suggestedFileName });
export const savePdfFileDialog = async (bytes: Uint8Array, suggestedFileName: string) =>
  invoke<string | null>("save_pdf_file_dialog", { pdfBase64: await encodePdfBase64(bytes), suggestedFileName });
export const getFileMetadata = (path: string) => invoke<FileMetadata>("get_file_metadata", { path });
export const getLaunchArgs = () => invoke<string[]>("get_launch_args");
export const openFolderDialog = () => invoke<string | null>("open_folder_dialog");
export const listMarkdownDirectory = (path: string) => invoke<DirectoryEntry[]>("list_markdown_directory", { path });
export const createMarkdownDocument = (folder: string) => invoke<string>("create_markdown_document", { folder });
export const relocateMarkdownDocument = (source: string, folder: string, name: string | null = null) =>
  invoke<string>("relocate_markdown_document", { source, folder, name });
export const deleteMarkdownDocument = (path: string) => invoke<null>("delete_markdown_document", { path });
export const createBrowserDirectory = (parent: string, name: string) =>
  invoke<string>("create_browser_directory", { parent, name });
