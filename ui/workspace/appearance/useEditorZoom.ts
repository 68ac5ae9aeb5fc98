import { useCallback, useEffect, useMemo, useState } from "react";
import { INITIAL_ZOOM, isZoomLevel, keyZoomChange, stepZoom, ZOOM_LEVELS, type ZoomLevel } from "./editorZoom";
import { isInsideEditorViewport, listenForZoomWheel } from "./zoomWheel";

/** The editor zoom as the toolbar's zoom select binds to it. */
export interface EditorZoom {
  /** The current level in percent. */
  level: ZoomLevel;
  /** Every level the select offers, smallest first. */
  levels: readonly ZoomLevel[];
  /** Sets the level; anything that is not one of `levels` is ignored. */
  select(level: number): void;
}

/**
 * The editor zoom for the life of the workspace: it starts at 100 % and is never stored. Ctrl + wheel
 * over the editor viewport steps it, as do Ctrl + "+", Ctrl + "-" and Ctrl + "0" (back to 100 %) outside
 * dialogs; the page's own zoom is suppressed everywhere.
 */
export function useEditorZoom(): EditorZoom {
  const [level, setLevel] = useState<ZoomLevel>(INITIAL_ZOOM);
  useEffect(
    () =>
      listenForZoomWheel(window, {
        isOverEditorViewport: isInsideEditorViewport,
        step: (direction) => setLevel((current) => stepZoom(current, direction)),
      }),
    [],
  );
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const change = keyZoomChange(event);
      if (change === null || (event.target instanceof Element && event.target.closest("dialog, [role='dialog']")))
        return;
      event.preventDefault();
      setLevel((current) => (change === "reset" ? INITIAL_ZOOM : stepZoom(current, change)));
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
  const select = useCallback((next: number) => {
    if (isZoomLevel(next)) setLevel(next);
  }, []);
  return useMemo(() => ({ level, levels: ZOOM_LEVELS, select }), [level, select]);
}
