import type { Extensions } from "@tiptap/core";
import { StarterKit } from "@tiptap/starter-kit";
import { codeBlock } from "./codeBlock";
import { image } from "./image";
import { link } from "./link";
import { listIndentation } from "./listIndentation";
import { searchHighlights } from "./searchHighlights";
import { table, tableCell, tableHeader, tableRow } from "./table";
import { taskItem, taskList } from "./taskList";

/**
 * The editor's extensions, in order. The same list builds the editor and normalises every loaded
 * document, so what the schema cannot hold never reaches the editor or the saved file.
 */
export function createEditorExtensions(): Extensions {
  return [
    StarterKit.configure({ codeBlock: false }),
    codeBlock,
    link,
    image,
    taskList,
    taskItem,
    listIndentation,
    table,
    tableRow,
    tableHeader,
    tableCell,
    searchHighlights,
  ];
}
