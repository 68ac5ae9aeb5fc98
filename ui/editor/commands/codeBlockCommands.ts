import type { Command } from "@tiptap/pm/state";
import { normalizeLanguage } from "../codeBlocks/languages";
import { mayCreateBlockHere } from "./selectionPlace";

/**
 * The code-block button: in a code block the selected blocks become paragraphs again (line feeds
 * become hard breaks); elsewhere they become code blocks of the language "plaintext".
 */
export const toggleCodeBlock: Command = (state, dispatch) => {
  const { from, to, $from } = state.selection;
  const { paragraph, codeBlock } = state.schema.nodes;
  const inCodeBlock = $from.parent.type === codeBlock;
  if (!inCodeBlock && !mayCreateBlockHere(state, "codeBlock")) return false;
  if (!dispatch) return true;
  const tr = inCodeBlock
    ? state.tr.setBlockType(from, to, paragraph)
    : state.tr.setBlockType(from, to, codeBlock, { language: "plaintext" });
  if (!tr.docChanged) return false;
  dispatch(tr.scrollIntoView());
  return true;
};

/** The language select: sets the caret's code block to the language `name` stands for; false outside a code block. */
export function setCodeBlockLanguage(name: string): Command {
  return (state, dispatch) => {
    const { $from } = state.selection;
    const block = $from.parent;
    if (block.type.name !== "codeBlock") return false;
    const language = normalizeLanguage(name);
    if (dispatch && block.attrs.language !== language) {
      dispatch(state.tr.setNodeMarkup($from.before(), undefined, { ...block.attrs, language }));
    }
    return true;
  };
}
