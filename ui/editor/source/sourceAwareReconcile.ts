import { documentStore } from "../../workspace/documentStore";
import { reconcileCanonicalFromEditorHtml } from "../conversion";

/**
 * The flows' way to bring the canonical Markdown up to date. In source mode the source text is the
 * document and the source-text rule already keeps the store's Markdown current (with the file's own
 * line ends while it is unedited), so the hidden formatted editor must not be read.
 */
export function sourceAwareReconcile(isSourceMode: () => boolean): (editorHtml: string) => Promise<string> {
  return (editorHtml) =>
    isSourceMode()
      ? Promise.resolve(documentStore.getState().currentCanonicalMarkdown)
      : reconcileCanonicalFromEditorHtml(editorHtml);
}
