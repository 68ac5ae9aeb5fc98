import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type MouseEvent as ReactMouseEvent,
  type RefObject,
} from "react";
import { draggedOutlineWidth } from "./outlineLayout";

/** The sidebar's width as shown, and what starts a drag of its edge. */
export interface SidebarResize {
  /** The width to show: the pointer's while dragging, else the stored one. */
  readonly width: number;
  startDrag(event: ReactMouseEvent): void;
}

/**
 * Dragging the sidebar's edge. The width follows the pointer in the component's own state while the
 * button is down and is handed to `onWidthChange` once, on release, so a drag writes the stored
 * state once instead of on every mouse movement.
 */
export function useSidebarResize(
  sidebar: RefObject<HTMLElement | null>,
  storedWidth: number,
  onWidthChange: (width: number) => void,
): SidebarResize {
  const [dragWidth, setDragWidth] = useState<number | null>(null);
  const [dragging, setDragging] = useState(false);
  // The listeners below live for the whole drag, while these may change under them.
  const latest = useRef({ storedWidth, onWidthChange });
  useLayoutEffect(() => {
    latest.current = { storedWidth, onWidthChange };
  });

  useEffect(() => {
    if (!dragging) return;
    let width: number | null = null;
    const move = (event: MouseEvent) => {
      const left = sidebar.current?.getBoundingClientRect().left ?? 0;
      width = draggedOutlineWidth(event.clientX, left);
      setDragWidth(width);
    };
    const release = () => {
      setDragging(false);
      setDragWidth(null);
      if (width !== null && width !== latest.current.storedWidth) latest.current.onWidthChange(width);
    };
    window.addEventListener("mousemove", move);
    window.addEventListener("mouseup", release);
    return () => {
      window.removeEventListener("mousemove", move);
      window.removeEventListener("mouseup", release);
    };
  }, [dragging, sidebar]);

  const startDrag = useCallback((event: ReactMouseEvent) => {
    event.preventDefault();
    setDragging(true);
  }, []);

  return { width: dragWidth ?? storedWidth, startDrag };
}
