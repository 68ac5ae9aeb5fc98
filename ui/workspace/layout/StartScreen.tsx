import { FilePlus, FolderOpen, Sparkles } from "lucide-react";
import { baseName } from "../paths/documentPaths";

const RECENT_FILES_SHOWN = 5;

export interface StartScreenProps {
  recentFiles: readonly string[];
  onNew(): void;
  onOpen(): void;
  onOpenRecent(path: string): void;
}

/** What the editor area shows while no document is open. */
export function StartScreen({ recentFiles, onNew, onOpen, onOpenRecent }: StartScreenProps) {
  const shown = recentFiles.slice(0, RECENT_FILES_SHOWN);
  return (
    <div className="editor-wrapper empty-state-shell">
      <div className="empty-state-panel">
        <div className="empty-state-title-row">
          <Sparkles size={16} aria-hidden="true" />
          <h1>vellux</h1>
        </div>
        <p>Start a new document or open an existing Markdown file.</p>
        <div className="empty-state-actions">
          <button type="button" className="empty-state-primary" onClick={onNew}>
            <FilePlus size={16} aria-hidden="true" />
            New
          </button>
          <button type="button" className="empty-state-primary" onClick={onOpen}>
            <FolderOpen size={16} aria-hidden="true" />
            Open
          </button>
        </div>
        {shown.length > 0 ? (
          <ul className="empty-state-recent-list" aria-label="Recent files">
            {shown.map((path) => (
              <li key={path}>
                <button
                  type="button"
                  className="empty-state-recent-item"
                  title={path}
                  onClick={() => onOpenRecent(path)}
                >
                  {baseName(path)}
                </button>
              </li>
            ))}
          </ul>
        ) : null}
      </div>
    </div>
  );
}
