import type { EditorState } from "@tiptap/pm/state";
import { readToolbarState } from "../../editor/commands";

/** The formatting and insert commands the toolbar's buttons run. */
export type FormattingCommand =
  | "bold"
  | "italic"
  | "heading"
  | "bulletList"
  | "orderedList"
  | "codeBlock"
  | "link"
  | "unlink"
  | "taskList"
  | "table"
  | "image";

/** What the formatting buttons show for the editor's current state, as flat values React can compare. */
export interface FormattingState {
  readonly bold: boolean;
  readonly italic: boolean;
  readonly link: boolean;
  /** The caret's heading level, or null outside headings. */
  readonly headingLevel: number | null;
  /** The heading button's title for the caret's block. */
  readonly headingTitle: string;
  readonly bulletList: boolean;
  readonly orderedList: boolean;
  readonly codeBlock: boolean;
  readonly taskList: boolean;
  readonly table: boolean;
  /** The normalised language of the caret's code block; null outside code blocks. */
  readonly codeLanguage: string | null;
  /** Whether each block button can act here (no new blocks inside a table cell). */
  readonly canHeading: boolean;
  readonly canBulletList: boolean;
  readonly canOrderedList: boolean;
  readonly canTaskList: boolean;
  readonly canCodeBlock: boolean;
  readonly canTable: boolean;
}

/** The toolbar's view of an editor state. */
export function formattingStateOf(state: EditorState): FormattingState {
  const read = readToolbarState(state);
  return {
    bold: read.bold,
    italic: read.italic,
    link: read.link,
    headingLevel: read.headingLevel,
    headingTitle: read.headingButtonTitle,
    bulletList: read.bulletList,
    orderedList: read.orderedList,
    codeBlock: read.codeBlock,
    taskList: read.taskList,
    table: read.table,
    codeLanguage: read.codeBlockLanguage,
    canHeading: read.enabled.heading,
    canBulletList: read.enabled.bulletList,
    canOrderedList: read.enabled.orderedList,
    canTaskList: read.enabled.taskList,
    canCodeBlock: read.enabled.codeBlock,
    canTable: read.enabled.table,
  };
}
