import { useCallback, useEffect, useMemo, useState } from "react";
import { INITIAL_ZOOM, isZoomLevel, stepZoom, ZOOM_LEVELS, type ZoomLevel } from "./editorZoom";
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
 * over the editor viewport steps it, and the page's own zoom is suppressed everywhere.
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
  const select = useCallback((next: number) => {
    if (isZoomLevel(next)) setLevel(next);
  }, []);
  return useMemo(() => ({ level, levels: ZOOM_LEVELS, select }), [level, select]);
}
