// Saving from the formatted editor writes the canonical Markdown of its content, which drops what
// that editor cannot hold (raw HTML, footnotes, …). Before the first such save of a document the
// user is asked, naming what goes; a save that writes the loaded or typed text keeps everything and
// asks nothing.
import { describeLossyContent, hasLossyContent } from "../../editor/conversion/lossyContent";
import type { DocumentStoreState } from "../documentStore";
import type { ConfirmRequest } from "../prompts/promptTypes";

/** The title of the question before a save that drops content. */
export const LOSSY_SAVE_TITLE = "Drop content on save?";

/** What the question asks, naming the content that would be dropped. */
export function lossySaveQuestion(dropped: string): ConfirmRequest {
  return {
    title: LOSSY_SAVE_TITLE,
    message:
      `Saving from the formatted editor will drop ${dropped}. ` +
      "Cancel writes nothing: reload the file and choose Edit as Markdown source to keep everything.",
    confirmLabel: "Save anyway",
    cancelLabel: "Cancel",
    variant: "danger",
    confirmOnEnter: false,
  };
}

/**
 * What the save about to run would drop, named ("2 HTML blocks"), or null when it keeps everything:
 * in source mode, for a document without such content, and when the Markdown to write is the text
 * as loaded or as typed in the source.
 */
export function contentDroppedBySave(state: DocumentStoreState, isSourceMode: boolean): string | null {
  const { activeDocument: document, currentCanonicalMarkdown: markdown } = state;
  if (isSourceMode || !hasLossyContent(document.lossyContent)) return null;
  if (markdown === document.rawLoadedContent || markdown === document.formattedFromText) return null;
  return describeLossyContent(document.lossyContent);
}
