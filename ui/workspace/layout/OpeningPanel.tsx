import { LoadProgressBar, openingLabel } from "./LoadProgressBar";

export interface OpeningPanelProps {
  name: string;
  progress: number | null;
  onCancel(): void;
}

/** What the editor area shows while a file is being opened: its name, the progress and Cancel. */
export function OpeningPanel({ name, progress, onCancel }: OpeningPanelProps) {
  return (
    <div className="editor-wrapper empty-state-shell opening-shell">
      <div className="empty-state-panel opening-panel">
        <p className="opening-title">{openingLabel(name)}</p>
        <LoadProgressBar name={name} progress={progress} />
        <div className="empty-state-actions">
          <button type="button" onClick={onCancel}>
            Cancel
          </button>
        </div>
      </div>
    </div>
  );
}
