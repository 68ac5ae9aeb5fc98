import type { EditorSession } from "../editorSession";

/**
 * The flows' way to bring the canonical Markdown up to date. In source mode the source text is the
 * document and the source-text rule already keeps the store's Markdown current (with the file's own
 * line ends while it is unedited), so the hidden formatted editor must not be read.
 */
export function sourceAwareReconcile(session: EditorSession): (editorHtml: string) => Promise<string> {
  return (editorHtml) =>
    session.source.getState().mode
      ? Promise.resolve(session.store.getState().currentCanonicalMarkdown)
      : session.conversions.reconcileCanonicalFromEditorHtml(editorHtml);
}
