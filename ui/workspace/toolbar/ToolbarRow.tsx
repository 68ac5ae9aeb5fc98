import { ChevronsRight } from "lucide-react";
import { Fragment, type ReactNode, useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { splitToolbarItems, type ToolbarSplit } from "./overflowLayout";

// The toolbar's row: its groups flattened into one sequence of items, of which those that fit are
// shown and the rest wait in the "More editor tools" panel. A hidden measuring row always holds every
// item, so each one's natural width is known whatever the row shows.

/** A group of controls with its accessible name; each control renders itself wherever it is placed. */
export interface ToolbarGroup {
  readonly name: string;
  readonly controls: readonly { readonly key: string; readonly control: ReactNode }[];
}

interface FlatItem {
  readonly key: string;
  readonly group: number;
  readonly divider: boolean;
  readonly control: ReactNode;
}

function flatten(groups: readonly ToolbarGroup[]): FlatItem[] {
  const items: FlatItem[] = [];
  groups.forEach((group, index) => {
    if (index > 0) items.push({ key: `divider-${index}`, group: index, divider: true, control: null });
    for (const { key, control } of group.controls) items.push({ key, group: index, divider: false, control });
  });
  return items;
}

type Run =
  | { readonly divider: true; readonly key: string }
  | { readonly divider: false; readonly key: string; readonly group: number; readonly indices: number[] };

/** The visible items as runs of one group's controls and the dividers between them. */
function groupRuns(items: readonly FlatItem[], visible: readonly number[]): Run[] {
  const runs: Run[] = [];
  for (const index of visible) {
    const item = items[index];
    const last = runs.at(-1);
    if (item.divider) runs.push({ divider: true, key: item.key });
    else if (last && !last.divider && last.group === item.group) last.indices.push(index);
    else runs.push({ divider: false, key: `group-${item.group}`, group: item.group, indices: [index] });
  }
  return runs;
}

const ALL_FIT: ToolbarSplit = { visible: [], overflow: [] };

function sameSplit(a: ToolbarSplit, b: ToolbarSplit): boolean {
  return a.visible.join() === b.visible.join() && a.overflow.join() === b.overflow.join();
}

const FOCUSABLE = "button:not(:disabled), select:not(:disabled)";

/** The toolbar with its measured overflow. */
export function ToolbarRow({ groups }: { groups: readonly ToolbarGroup[] }) {
  const items = flatten(groups);
  const toolbarRef = useRef<HTMLDivElement>(null);
  const measureRef = useRef<HTMLDivElement>(null);
  const overflowButtonRef = useRef<HTMLButtonElement>(null);
  const panelRef = useRef<HTMLDivElement>(null);
  const [split, setSplit] = useState<ToolbarSplit | null>(null);
  const [panelOpen, setPanelOpen] = useState(false);

  const layOut = useCallback(() => {
    const toolbar = toolbarRef.current;
    const measure = measureRef.current;
    if (!toolbar || !measure) return;
    const style = getComputedStyle(toolbar);
    const available =
      toolbar.clientWidth - parseFloat(style.paddingLeft || "0") - parseFloat(style.paddingRight || "0");
    const measured = [...measure.children].map((child) => ({
      width: (child as HTMLElement).getBoundingClientRect().width,
      divider: child.classList.contains("toolbar-divider"),
    }));
    const next = splitToolbarItems(measured, available);
    setSplit((current) => (current && sameSplit(current, next) ? current : next));
  }, []);

  // Every render may change an item's width (a title, a select's value), so the split is checked again.
  useLayoutEffect(() => {
    // The measuring row's controls are never focused or used.
    measureRef.current?.setAttribute("inert", "");
    layOut();
  });

  useEffect(() => {
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => layOut());
    if (toolbarRef.current) observer.observe(toolbarRef.current);
    if (measureRef.current) observer.observe(measureRef.current);
    return () => observer.disconnect();
  }, [layOut]);

  const shown = split ?? { ...ALL_FIT, visible: items.map((_, index) => index) };
  const overflowing = shown.overflow.length > 0;
  const isOpen = panelOpen && overflowing;

  useEffect(() => {
    if (!isOpen) return;
    panelRef.current?.querySelector<HTMLElement>(FOCUSABLE)?.focus();
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target as Node;
      if (panelRef.current?.contains(target) || overflowButtonRef.current?.contains(target)) return;
      setPanelOpen(false);
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    return () => document.removeEventListener("pointerdown", onPointerDown, true);
  }, [isOpen]);

  const closePanelAfterAction = () => setTimeout(() => setPanelOpen(false), 0);

  const row: ReactNode[] = [];
  for (const run of groupRuns(items, shown.visible)) {
    if (run.divider) {
      row.push(<div key={run.key} className="toolbar-divider" role="separator" />);
      continue;
    }
    row.push(
      <div key={run.key} className="toolbar-group" role="group" aria-label={groups[run.group].name}>
        {run.indices.map((index) => (
          <Fragment key={items[index].key}>{items[index].control}</Fragment>
        ))}
      </div>,
    );
  }

  return (
    <div ref={toolbarRef} className="toolbar" role="toolbar" aria-label="Editor toolbar">
      {row}
      {overflowing ? (
        <button
          ref={overflowButtonRef}
          type="button"
          className={`icon-button toolbar-overflow-button${isOpen ? " active" : ""}`}
          title="More editor tools"
          aria-label="More editor tools"
          aria-expanded={isOpen}
          aria-haspopup="dialog"
          onClick={() => setPanelOpen((value) => !value)}
        >
          <ChevronsRight size={18} strokeWidth={1.9} aria-hidden="true" />
        </button>
      ) : null}
      {isOpen ? (
        <div
          ref={panelRef}
          className="toolbar-overflow-panel"
          role="dialog"
          aria-label="More editor tools"
          onKeyDown={(event) => {
            if (event.key !== "Escape") return;
            event.stopPropagation();
            setPanelOpen(false);
            overflowButtonRef.current?.focus();
          }}
          onClick={(event) => {
            const button = (event.target as Element).closest("button");
            if (button && !button.disabled) closePanelAfterAction();
          }}
          onChange={closePanelAfterAction}
        >
          {shown.overflow.map((index) => (
            <Fragment key={items[index].key}>{items[index].control}</Fragment>
          ))}
        </div>
      ) : null}
      <div ref={measureRef} className="toolbar-measure" aria-hidden="true">
        {items.map((item) =>
          item.divider ? (
            <div key={item.key} className="toolbar-divider" />
          ) : (
            <span key={item.key} className="toolbar-measure-item">
              {item.control}
            </span>
          ),
        )}
      </div>
    </div>
  );
}
