import { describeLossyContent, hasLossyContent } from "../../editor/conversion/lossyContent";
import { useDocumentStore, type DocumentStore } from "../documentStore";
import { contentDroppedBySave } from "../flows/lossySaveQuestion";
import type { FrontMatterStripProps } from "./FrontMatterStrip";
import type { LossyNoticeProps } from "./LossyNotice";

/** What the editor area shows of the content the formatted editor keeps aside. */
export interface KeptContentViews {
  /** The notice about content the formatted editor cannot keep; null when there is none to show. */
  lossyNotice: LossyNoticeProps | null;
  /** The front matter strip; null without front matter and in source mode (the text shows it). */
  frontMatter: FrontMatterStripProps | null;
}

/**
 * The notice and the front matter strip of the active document. Both show in formatted editing
 * only: source mode keeps everything and shows the whole file.
 */
export function useKeptContentViews(
  store: DocumentStore,
  sourceMode: boolean,
  editAsSource: () => void,
): KeptContentViews {
  const lossyContent = useDocumentStore(store, (state) => state.activeDocument.lossyContent);
  const dismissed = useDocumentStore(store, (state) => state.activeDocument.lossyNoticeDismissed);
  const frontMatter = useDocumentStore(store, (state) => state.activeDocument.frontMatter);
  // Formatted edits exist: the Markdown a save would write no longer holds the content.
  const saveWillDrop = useDocumentStore(
    store,
    (state) => state.isDirty && contentDroppedBySave(state, sourceMode) !== null,
  );
  const showNotice = !sourceMode && !dismissed && hasLossyContent(lossyContent);
  return {
    lossyNotice: showNotice
      ? {
          described: describeLossyContent(lossyContent),
          saveWillDrop,
          onEditAsSource: editAsSource,
          onDismiss: () => store.getState().dismissLossyNotice(),
        }
      : null,
    frontMatter: !sourceMode && frontMatter !== "" ? { text: frontMatter } : null,
  };
}
