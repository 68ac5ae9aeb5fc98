import { memo } from "react";
import type { DocumentStatistics } from "../../editor/statistics/documentStatistics";
import { useDocumentStatistics } from "../../editor/statistics/useDocumentStatistics";
import { useDocumentStore } from "../documentStore";
import { baseName } from "../paths/documentPaths";
import { useWorkspaceServices } from "../services/WorkspaceServicesProvider";

/** What the status bar shows. */
export interface StatusBarProps {
  hasActiveDocument: boolean;
  currentFilePath: string | null;
  statistics: DocumentStatistics;
  /** UTF-8 bytes of the Markdown Save would write. */
  markdownBytes: number;
  isDirty: boolean;
  hasExternalChangeWarning: boolean;
}

/** The bar at the bottom of the window: the document, its statistics and size, and Saved or Modified. */
export const StatusBar = memo(function StatusBar(props: StatusBarProps) {
  const { hasActiveDocument, currentFilePath, statistics, isDirty } = props;
  const name = !hasActiveDocument ? "No document" : currentFilePath !== null ? baseName(currentFilePath) : "Untitled";
  return (
    <div className="status-bar" role="status" aria-live="polite">
      <span className="status-path" title={currentFilePath ?? undefined}>
        {name}
      </span>
      {hasActiveDocument ? (
        <div className="status-statistics" aria-label="Document statistics" aria-live="off">
          <span className="status-lines" title="Logical text lines; wrapping does not add lines">
            Lines: {statistics.lines}
          </span>
          <span className="status-words">Words: {statistics.words}</span>
          <span className="status-characters" title="Unicode characters including spaces and line breaks">
            Chars: {statistics.characters}
          </span>
          <span className="status-cursor" title="Cursor in editor text (active end of selection), starting at 1">
            Ln {statistics.line}, Col {statistics.column}
          </span>
        </div>
      ) : null}
      <div className="status-right">
        {props.hasExternalChangeWarning ? (
          <span className="status-external-warning">External change detected</span>
        ) : null}
        {hasActiveDocument ? (
          <span className="status-size" title="Current Markdown size in UTF-8 bytes (content to save)">
            {props.markdownBytes} B
          </span>
        ) : null}
        <span className={isDirty ? "status-dirty is-modified" : "status-dirty is-saved"}>
          {isDirty ? "Modified" : "Saved"}
        </span>
      </div>
    </div>
  );
});

/** The status bar of the workspace's active document; `documentKey` is the active tab's id, "none" without one. */
export const WorkspaceStatusBar = memo(function WorkspaceStatusBar({ documentKey }: { documentKey: string }) {
  const { store, session } = useWorkspaceServices();
  const hasActiveDocument = useDocumentStore(store, (state) => state.hasActiveDocument);
  const currentFilePath = useDocumentStore(store, (state) => state.currentFilePath);
  const isDirty = useDocumentStore(store, (state) => state.isDirty);
  const hasExternalChangeWarning = useDocumentStore(store, (state) => state.activeDocument.hasExternalChangeWarning);
  // The size is selected, not the text: a keystroke that keeps the size renders nothing.
  const markdownBytes = useDocumentStore(store, (state) =>
    session.conversions.markdownUtf8Size(state.currentCanonicalMarkdown),
  );
  const statistics = useDocumentStatistics(session, documentKey);
  return (
    <StatusBar
      hasActiveDocument={hasActiveDocument}
      currentFilePath={currentFilePath}
      statistics={statistics}
      markdownBytes={markdownBytes}
      isDirty={isDirty}
      hasExternalChangeWarning={hasExternalChangeWarning}
    />
  );
});
