import { useEffect, useLayoutEffect, useRef } from "react";
import "./sourceEditor.css";

export interface SourceEditorProps {
  text: string;
  /** Changes when a different text is loaded: caret and scroll are then put back. */
  documentRevision: number;
  /** Whether the area takes the focus when a different text is loaded (false: it stays where it is). */
  focusOnLoad: boolean;
  cursor: number;
  scrollTop: number;
  readOnly: boolean;
  onChange(text: string): void;
  onReportCursor(cursor: number, scrollTop: number): void;
}

// The active end of the selection: where the caret blinks.
function caretOf(area: HTMLTextAreaElement): number {
  return area.selectionDirection === "backward" ? area.selectionStart : area.selectionEnd;
}

/** The Markdown source text area: plain text, no spell checking, long lines scroll sideways. */
export function SourceEditor(props: SourceEditorProps) {
  const areaRef = useRef<HTMLTextAreaElement>(null);
  const { onReportCursor } = props;
  const report = () => {
    const area = areaRef.current;
    if (area) onReportCursor(caretOf(area), area.scrollTop);
  };

  // A newly loaded text brings its own caret and scroll position; read once per load.
  const restoreRef = useRef({ cursor: props.cursor, scrollTop: props.scrollTop, focus: props.focusOnLoad });
  restoreRef.current = { cursor: props.cursor, scrollTop: props.scrollTop, focus: props.focusOnLoad };
  useLayoutEffect(() => {
    const area = areaRef.current;
    if (!area) return;
    const { cursor, scrollTop, focus } = restoreRef.current;
    area.setSelectionRange(cursor, cursor);
    area.scrollTop = scrollTop;
    if (focus && document.querySelector("dialog[open]") === null) area.focus({ preventScroll: true });
  }, [props.documentRevision]);

  useEffect(() => {
    const area = areaRef.current;
    if (area) onReportCursor(caretOf(area), area.scrollTop);
  }, [props.text, onReportCursor]);

  return (
    <textarea
      ref={areaRef}
      className="source-editor"
      aria-label="Markdown source"
      spellCheck={false}
      wrap="off"
      value={props.text}
      readOnly={props.readOnly}
      onChange={(event) => props.onChange(event.currentTarget.value)}
      onSelect={report}
      onKeyUp={report}
      onClick={report}
      onScroll={report}
    />
  );
}
