// The native menu service: the page describes the whole menu bar, the host installs it as the
// window's menu and reports activations of items by id.
import { invoke, listenToHost } from "./bridge";

export type PredefinedItem = "separator" | "quit" | "cut" | "copy" | "paste" | "selectAll";

export type MenuEntry =
  | { kind: "submenu"; text: string; enabled?: boolean; items: MenuEntry[] }
  | { kind: "item"; id: string; text: string; accelerator?: string | null; enabled?: boolean }
  | { kind: "check"; id: string; text: string; accelerator?: string | null; enabled?: boolean; checked: boolean }
  | { kind: "predefined"; item: PredefinedItem };

/** Installs the menu bar; a newer call replaces the bar of an older one. */
export const setApplicationMenu = (menu: MenuEntry[]) => invoke<null>("menu|set_application_menu", { menu });

/** Subscribes to activations of menu items; the handler receives the item's id. */
export function onMenuActivated(handler: (id: string) => void): () => void {
  return listenToHost("menu", (payload) => {
    const id = (payload as { id?: unknown } | null)?.id;
    if (typeof id === "string") handler(id);
  });
}
