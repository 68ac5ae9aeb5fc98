// The native menu service: the page describes the whole menu bar, the host installs it as the
// window's menu and reports activations of items by id.
import { invokeCommand, type BridgeTransport } from "./bridge";

/** A menu item the host provides itself. */
export type PredefinedItem = "separator" | "quit" | "cut" | "copy" | "paste" | "selectAll";

/** One entry of the menu bar's description. */
export type MenuEntry =
  | { kind: "submenu"; text: string; enabled?: boolean; items: MenuEntry[] }
  | { kind: "item"; id: string; text: string; accelerator?: string | null; enabled?: boolean }
  | { kind: "check"; id: string; text: string; accelerator?: string | null; enabled?: boolean; checked: boolean }
  | { kind: "predefined"; item: PredefinedItem };

/** The menu bar's operations and events. */
export interface MenuOperations {
  /** Installs the menu bar; a newer call replaces the bar of an older one. */
  setApplicationMenu(menu: MenuEntry[]): Promise<null>;
  /** Subscribes to activations of menu items; the handler receives the item's id. */
  onMenuActivated(handler: (id: string) => void): () => void;
}

/** The menu bar's operations and events over a transport. */
export function createMenuOperations(transport: BridgeTransport): MenuOperations {
  return {
    setApplicationMenu: (menu) => invokeCommand(transport, "menu|set_application_menu", { menu }),
    onMenuActivated: (handler) =>
      transport.listen("menu", (payload) => {
        const id = (payload as { id?: unknown } | null)?.id;
        if (typeof id === "string") handler(id);
      }),
  };
}
