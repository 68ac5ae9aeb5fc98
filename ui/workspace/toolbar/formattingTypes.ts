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

/** What the formatting buttons show for the editor's current state. */
export interface FormattingState {
  readonly bold: boolean;
  readonly italic: boolean;
  /** The caret's heading level, or null outside headings. */
  readonly headingLevel: number | null;
  /** The heading button's title for the caret's block. */
  readonly headingTitle: string;
  readonly bulletList: boolean;
  readonly orderedList: boolean;
  readonly codeBlock: boolean;
  readonly taskList: boolean;
  readonly table: boolean;
  readonly link: boolean;
  /** The normalised language of the caret's code block; null outside code blocks. */
  readonly codeLanguage: string | null;
}
