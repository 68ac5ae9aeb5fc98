// The window services the host offers the page: title, close request, destroy, maximise, the
// read-only queries and the drag-and-drop events.
import { invoke, listenToHost } from "./bridge";

export const setWindowTitle = (title: string) => invoke<null>("window|set_title", { title });
export const destroyWindow = () => invoke<null>("window|destroy");
export const toggleMaximizeWindow = () => invoke<null>("window|toggle_maximize");

export interface WindowState {
  title: string;
  innerWidth: number;
  innerHeight: number;
  scaleFactor: number;
  maximized: boolean;
  minimized: boolean;
  focused: boolean;
  fullscreen: boolean;
  visible: boolean;
}
export const queryWindow = () => invoke<WindowState>("window|query");

export interface CloseRequestEvent {
  preventDefault(): void;
  readonly defaultPrevented: boolean;
}

/**
 * Subscribes to the window's close requests. While at least one page handler listens the host keeps
 * the window open and only tells the page; when a handler returns without preventing the close,
 * the window is destroyed.
 */
export function onWindowCloseRequested(handler: (event: CloseRequestEvent) => void | Promise<void>): () => void {
  void invoke("window|listen_close_requests", { listening: true });
  const stop = listenToHost("close-requested", () => {
    let prevented = false;
    const event: CloseRequestEvent = {
      preventDefault: () => {
        prevented = true;
      },
      get defaultPrevented() {
        return prevented;
      },
    };
    void Promise.resolve(handler(event)).then(() => {
      if (!event.defaultPrevented) void destroyWindow();
    });
  });
  return () => {
    stop();
    void invoke("window|listen_close_requests", { listening: false });
  };
}

export type DragDropEvent =
  | { type: "enter"; paths: string[]; position: { x: number; y: number } }
  | { type: "over"; position: { x: number; y: number } }
  | { type: "drop"; paths: string[]; position: { x: number; y: number } }
  | { type: "leave" };

export function onWindowDragDrop(handler: (event: DragDropEvent) => void): () => void {
  return listenToHost("drag-drop", (payload) => handler(payload as DragDropEvent));
}
