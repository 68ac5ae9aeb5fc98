import type { Editor } from "@tiptap/react";
import { memo, useLayoutEffect, useRef, useState } from "react";
import { entryIndent, OUTLINE_ROW_HEIGHT } from "./outlineLayout";
import type { OutlineEntry } from "./outlineEntries";
import { useOutline } from "./useOutline";
import { useSidebarResize } from "./useSidebarResize";
import "./outlineSidebar.css";

/** What the outline sidebar is shown with; the workspace renders it only while it is shown. */
export interface OutlineSidebarProps {
  editor: Editor;
  /** The stored width in pixels. */
  width: number;
  /** Takes the new width once a drag of the sidebar's edge ends. */
  onWidthChange(width: number): void;
  /** The active tab's id: each document's list starts scrolled to its top. */
  documentKey: string;
}

/** Rows drawn above and below the visible part of the list. */
const OVERSCAN_ROWS = 10;

/** The sidebar listing the document's headings beside the editor. */
export function OutlineSidebar({ editor, width, onWidthChange, documentKey }: OutlineSidebarProps) {
  const sidebar = useRef<HTMLElement>(null);
  const { snapshot, navigate } = useOutline(editor);
  const resize = useSidebarResize(sidebar, width, onWidthChange);
  return (
    <aside ref={sidebar} className="outline-sidebar" aria-label="Document outline" style={{ width: resize.width }}>
      <div className="outline-title">Outline</div>
      {snapshot.entries.length === 0 ? (
        <div className="outline-empty">No headings yet</div>
      ) : (
        <OutlineList
          key={documentKey}
          entries={snapshot.entries}
          activeIndex={snapshot.activeIndex}
          onNavigate={navigate}
        />
      )}
      <div
        className="outline-resize-handle"
        role="separator"
        aria-orientation="vertical"
        aria-label="Resize sidebar"
        onMouseDown={resize.startDrag}
      />
    </aside>
  );
}

interface OutlineListProps {
  entries: readonly OutlineEntry[];
  activeIndex: number;
  onNavigate(index: number): void;
}

/** The entries as a scrolling list that draws only the rows near its visible part. */
function OutlineList({ entries, activeIndex, onNavigate }: OutlineListProps) {
  const list = useRef<HTMLDivElement>(null);
  const [visible, setVisible] = useState({ top: 0, height: 0 });
  useLayoutEffect(() => {
    const element = list.current;
    if (!element) return;
    const measure = () => setVisible({ top: element.scrollTop, height: viewHeight(element) });
    measure();
    element.addEventListener("scroll", measure, { passive: true });
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(measure) : null;
    observer?.observe(element);
    return () => {
      element.removeEventListener("scroll", measure);
      observer?.disconnect();
    };
  }, []);
  const first = Math.max(0, Math.floor(visible.top / OUTLINE_ROW_HEIGHT) - OVERSCAN_ROWS);
  const last = Math.min(entries.length, Math.ceil((visible.top + visible.height) / OUTLINE_ROW_HEIGHT) + OVERSCAN_ROWS);
  const rows = [];
  for (let index = first; index < last; index += 1) {
    const entry = entries[index];
    rows.push(
      <OutlineRow
        key={index}
        index={index}
        text={entry.text}
        level={entry.level}
        active={index === activeIndex}
        onNavigate={onNavigate}
      />,
    );
  }
  return (
    <div ref={list} className="outline-list">
      <div className="outline-rows" style={{ height: entries.length * OUTLINE_ROW_HEIGHT }}>
        {rows}
      </div>
    </div>
  );
}

/** The list's visible height; before layout (or without it) the window's, which the list never exceeds. */
function viewHeight(element: HTMLElement): number {
  return element.clientHeight > 0 ? element.clientHeight : window.innerHeight;
}

interface OutlineRowProps {
  index: number;
  text: string;
  level: number;
  active: boolean;
  onNavigate(index: number): void;
}

// A row is keyed by its heading's index and given no position, so typing above a heading, which moves
// the positions of every heading below, leaves the rows as they are.
const OutlineRow = memo(function OutlineRow({ index, text, level, active, onNavigate }: OutlineRowProps) {
  return (
    <button
      type="button"
      className={active ? "outline-item active" : "outline-item"}
      title={text}
      style={{ top: index * OUTLINE_ROW_HEIGHT, paddingLeft: entryIndent(level) }}
      onClick={() => onNavigate(index)}
    >
      {text}
    </button>
  );
});
