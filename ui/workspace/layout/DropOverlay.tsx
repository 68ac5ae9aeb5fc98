/** Shown over the whole window while a file is dragged over it; the whole window takes the drop. */
export function DropOverlay() {
  return (
    <div className="drag-drop-overlay" aria-hidden="true">
      <div className="drag-drop-overlay-badge">Drop to open file</div>
    </div>
  );
}
