import { liftListItem, wrapInList } from "@tiptap/pm/schema-list";
import type { Command } from "@tiptap/pm/state";
import { lineText, selectedLines } from "./selectedLines";
import { ancestorDepth, mayCreateBlockHere } from "./selectionPlace";

/**
 * The task-list button. In a task list it lifts the caret's item out (a toggle). With a selection,
 * every non-blank line of it (blocks, hard breaks and line feeds end lines) becomes one unchecked
 * item holding the line's trimmed plain text, in one task list that replaces the selection. Otherwise
 * the caret's block is wrapped in a task list.
 */
export const toggleTaskList: Command = (state, dispatch) => {
  const { taskList, taskItem, paragraph } = state.schema.nodes;
  if (ancestorDepth(state.selection.$from, "taskList") >= 0) return liftListItem(taskItem)(state, dispatch);
  if (!mayCreateBlockHere(state, "taskList")) return false;
  if (!state.selection.empty) {
    if (!dispatch) return true;
    const texts = selectedLines(state)
      .map((line) => lineText(line).trim())
      .filter((text) => text !== "");
    if (texts.length > 0) {
      const items = texts.map((text) =>
        taskItem.create({ checked: false }, paragraph.create(null, state.schema.text(text))),
      );
      const { from, to } = state.selection;
      dispatch(state.tr.replaceRangeWith(from, to, taskList.create(null, items)).scrollIntoView());
      return true;
    }
  }
  return wrapInList(taskList)(state, dispatch);
};
