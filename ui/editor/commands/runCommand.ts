import type { Editor } from "@tiptap/core";
import type { Command } from "@tiptap/pm/state";

/**
 * Runs a command on the editor as a toolbar button does: on its current state, dispatching to its
 * view, then gives the editor the focus back. Returns whether the command applied.
 */
export function runCommand(editor: Editor, command: Command): boolean {
  const applied = command(editor.state, (tr) => editor.view.dispatch(tr), editor.view);
  editor.commands.focus(undefined, { scrollIntoView: false });
  return applied;
}
