import { X } from "lucide-react";
import { useLayoutEffect, useRef, type KeyboardEvent } from "react";
import { LoadProgressBar } from "../layout/LoadProgressBar";
import type { ActivationOptions } from "./tabActivation";
import { neighbourTab, withLoadingTab, type TabEntry } from "./tabList";
import type { LoadingTab } from "./tabRecords";
import "./tabStrip.css";

export interface TabStripProps {
  tabs: readonly TabEntry[];
  /** The file being opened: its tab is shown active, with the progress. */
  loading: LoadingTab | null;
  onActivate(id: string, options?: ActivationOptions): void;
  onClose(id: string): void;
}

function tabButton(strip: Element | null, id: string): HTMLElement | null {
  return strip?.querySelector<HTMLElement>(`[data-document-tab="${CSS.escape(id)}"]`) ?? null;
}

/** The strip of open documents; absent while no tab exists. */
export function TabStrip({ tabs: filed, loading, onActivate, onClose }: TabStripProps) {
  const tabs = withLoadingTab(filed, loading);
  const stripRef = useRef<HTMLDivElement>(null);
  const activeId = tabs.find((tab) => tab.active)?.id ?? null;

  // Whichever way a tab became active (a click, the arrow keys, Ctrl+Tab, a newly opened file), it
  // is shown whole, also when the strip is too narrow for all tabs.
  useLayoutEffect(() => {
    if (activeId === null) return;
    tabButton(stripRef.current, activeId)
      ?.closest(".document-tab")
      ?.scrollIntoView({ block: "nearest", inline: "nearest" });
  }, [activeId]);

  if (tabs.length === 0) return null;

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>, id: string) => {
    const direction = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
    if (direction === 0) return;
    event.preventDefault();
    const target = neighbourTab(tabs, id, direction);
    if (target === null) return;
    // The document is shown, but the focus stays on the strip so the next arrow moves on.
    onActivate(target, { keepFocus: true });
    tabButton(stripRef.current, target)?.focus();
  };

  return (
    <div ref={stripRef} className="document-tabs" role="tablist" aria-label="Open documents">
      {tabs.map((tab) => (
        <div key={tab.id} className={tab.active ? "document-tab active" : "document-tab"} role="presentation">
          <button
            type="button"
            className="document-tab-button"
            role="tab"
            aria-selected={tab.active}
            title={tab.path ?? tab.name}
            data-document-tab={tab.id}
            onClick={() => onActivate(tab.id)}
            onKeyDown={(event) => onKeyDown(event, tab.id)}
          >
            <span className="document-tab-name">{tab.name}</span>
            {tab.dirty ? (
              <span className="document-tab-dirty" aria-label="Unsaved changes">
                ●
              </span>
            ) : null}
            {loading?.id === tab.id ? (
              <LoadProgressBar name={loading.name} progress={loading.progress} compact />
            ) : null}
          </button>
          <button
            type="button"
            className="document-tab-close"
            aria-label={`Close ${tab.name}`}
            title={`Close ${tab.name}`}
            onClick={() => onClose(tab.id)}
          >
            <X size={14} aria-hidden="true" />
          </button>
        </div>
      ))}
    </div>
  );
}
