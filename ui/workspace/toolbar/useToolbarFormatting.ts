import { toggleMark } from "@tiptap/pm/commands";
import type { Editor } from "@tiptap/react";
import { useMemo } from "react";
import {
  checkImageAddress,
  checkLinkAddress,
  cycleHeading,
  insertImage,
  insertLink,
  insertTable,
  linkPromptInitialValue,
  removeLink,
  runCommand,
  setCodeBlockLanguage,
  toggleBulletList,
  toggleCodeBlock,
  toggleOrderedList,
  toggleTaskList,
} from "../../editor/commands";
import type { DocumentOperationFlag } from "../flows/flowTypes";
import type { AppUx } from "../prompts/promptTypes";
import type { ToolbarFormatting } from "./EditorToolbar";
import { type FormattingCommand, formattingStateOf } from "./formattingTypes";
import { useEditorToolbarState } from "./useEditorToolbarState";

/** What the link and image commands need besides the editor: the prompts and the operation flag. */
export interface FormattingPorts {
  readonly ux: Pick<AppUx, "requestInput">;
  readonly flag: DocumentOperationFlag;
}

/** Asks for a link address and links the selection (or inserts the address) to it. */
async function promptLink(editor: Editor, { ux }: FormattingPorts): Promise<void> {
  const answer = await ux.requestInput({
    title: "Insert link",
    message: "Enter the destination URL.",
    label: "Link URL",
    placeholder: "https://example.com/page",
    initialValue: linkPromptInitialValue(editor.state),
    confirmLabel: "Apply link",
    cancelLabel: "Cancel",
    validation: checkLinkAddress,
  });
  if (answer !== null) runCommand(editor, insertLink(answer));
  else editor.commands.focus(undefined, { scrollIntoView: false });
}

/** Asks for an image address and its alt text, then inserts the image. */
async function promptImage(editor: Editor, { ux }: FormattingPorts): Promise<void> {
  const address = await ux.requestInput({
    title: "Insert image",
    message: "Enter an image URL.",
    label: "Image URL",
    placeholder: "https://example.com/picture.png",
    initialValue: "https://",
    confirmLabel: "Continue",
    cancelLabel: "Cancel",
    validation: checkImageAddress,
  });
  if (address === null) {
    editor.commands.focus(undefined, { scrollIntoView: false });
    return;
  }
  const alt = await ux.requestInput({
    title: "Image alt text",
    message: "Add optional alt text for accessibility.",
    label: "Alt text",
    placeholder: "Describe the image (optional)",
    initialValue: "",
    confirmLabel: "Insert image",
    cancelLabel: "Skip",
  });
  runCommand(editor, insertImage(address, alt));
}

/** Runs a prompt-driven command with the document operation flag set, unless another operation runs. */
function withFlag(ports: FormattingPorts, prompt: () => Promise<void>): void {
  if (ports.flag.isSet()) return;
  ports.flag.set();
  void prompt().finally(() => ports.flag.clear());
}

/** The toolbar's formatting controls over the formatted editor; null while they are off (source mode, no document). */
export function useToolbarFormatting(
  editor: Editor,
  enabled: boolean,
  ports: FormattingPorts,
): ToolbarFormatting | null {
  const state = useEditorToolbarState(editor, enabled, formattingStateOf);
  const actions = useMemo(() => {
    const { marks } = editor.schema;
    const commands: Record<FormattingCommand, () => void> = {
      bold: () => runCommand(editor, toggleMark(marks.bold)),
      italic: () => runCommand(editor, toggleMark(marks.italic)),
      heading: () => runCommand(editor, cycleHeading),
      bulletList: () => toggleBulletList(editor),
      orderedList: () => toggleOrderedList(editor),
      codeBlock: () => runCommand(editor, toggleCodeBlock),
      link: () => withFlag(ports, () => promptLink(editor, ports)),
      unlink: () => runCommand(editor, removeLink),
      taskList: () => runCommand(editor, toggleTaskList),
      table: () => runCommand(editor, insertTable),
      image: () => withFlag(ports, () => promptImage(editor, ports)),
    };
    return {
      run: (command: FormattingCommand) => commands[command](),
      setLanguage: (language: string) => runCommand(editor, setCodeBlockLanguage(language)),
    };
  }, [editor, ports]);
  return state === null ? null : { state, ...actions };
}
