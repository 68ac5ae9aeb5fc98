// The window services the host offers the page: title, close request, destroy, maximise, the
// read-only queries and the drag-and-drop events.
import { invokeCommand, type BridgeTransport } from "./bridge";

/** What the host tells of the window. */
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

/** A close request of the window; a handler that prevents it keeps the window open. */
export interface CloseRequestEvent {
  preventDefault(): void;
  readonly defaultPrevented: boolean;
}

/** A drag-and-drop event of the window, with the paths of the files dragged. */
export type DragDropEvent =
  | { type: "enter"; paths: string[]; position: { x: number; y: number } }
  | { type: "over"; position: { x: number; y: number } }
  | { type: "drop"; paths: string[]; position: { x: number; y: number } }
  | { type: "leave" };

/** The window's operations and events. */
export interface WindowOperations {
  setWindowTitle(title: string): Promise<null>;
  destroyWindow(): Promise<null>;
  toggleMaximizeWindow(): Promise<null>;
  queryWindow(): Promise<WindowState>;
  /**
   * Subscribes to the window's close requests. While at least one page handler listens the host
   * keeps the window open and only tells the page; when a handler returns without preventing the
   * close, the window is destroyed.
   */
  onWindowCloseRequested(handler: (event: CloseRequestEvent) => void | Promise<void>): () => void;
  /** Subscribes to drag-and-drop over the window. */
  onWindowDragDrop(handler: (event: DragDropEvent) => void): () => void;
}

/** The window's operations and events over a transport. */
export function createWindowOperations(transport: BridgeTransport): WindowOperations {
  const invoke = <T>(command: string, args?: Record<string, unknown>) => invokeCommand<T>(transport, command, args);
  const destroyWindow = () => invoke<null>("window|destroy");
  return {
    setWindowTitle: (title) => invoke("window|set_title", { title }),
    destroyWindow,
    toggleMaximizeWindow: () => invoke("window|toggle_maximize"),
    queryWindow: () => invoke("window|query"),
    onWindowCloseRequested(handler) {
      void invoke("window|listen_close_requests", { listening: true });
      const stop = transport.listen("close-requested", () => {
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
    },
    onWindowDragDrop: (handler) => transport.listen("drag-drop", (payload) => handler(payload as DragDropEvent)),
  };
}
