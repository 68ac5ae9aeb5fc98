import "./keptContent.css";
import { lossyNoticeText } from "./lossyNoticeText";

export interface LossyNoticeProps {
  /** What the formatted editor cannot keep, counted: "3 HTML blocks, 2 footnotes". */
  described: string;
  /** Formatted edits exist, so a save from the formatted editor drops it. */
  saveWillDrop: boolean;
  onEditAsSource(): void;
  onDismiss(): void;
}

/** The notice above a document whose file holds content the formatted editor cannot keep. */
export function LossyNotice({ described, saveWillDrop, onEditAsSource, onDismiss }: LossyNoticeProps) {
  return (
    <div className="lossy-notice" role="status">
      <p className="lossy-notice-text">{lossyNoticeText(described, saveWillDrop)}</p>
      <div className="lossy-notice-actions">
        <button type="button" className="primary" onClick={onEditAsSource}>
          Edit as Markdown source
        </button>
        <button type="button" onClick={onDismiss}>
          Dismiss
        </button>
      </div>
    </div>
  );
}
