// Drives the program's native menu bar as a user does: the first menu is opened with a click on the
// bar, and the item is reached with the arrow keys and chosen with Return. Which keys lead to an
// item is read from the menu description the page last installed, which a probe in the page records
// together with the bridge requests, the host's menu activations and the find requests.
import { execFileSync } from "node:child_process";
import { expect } from "vitest";
import type { MenuEntry } from "../../host/menu";
import { waitFor, type AppSession } from "./appHarness";

const xdotool = (...args: string[]) => execFileSync("xdotool", args, { encoding: "utf8" });

/** What the probe has seen in the page since it was installed. */
export interface PageRecord {
  requests: { id: number; cmd: string; args: Record<string, unknown> }[];
  answered: number[];
  /** The ids of the menu items the host reported as activated. */
  menuActivations: string[];
  /** The find bar requests: false for Find, true for Find and Replace. */
  finds: boolean[];
}

const PROBE_SCRIPT = `
  const probe = { requests: [], answered: [], menuActivations: [], finds: [] };
  window.__menuProbe = probe;
  document.addEventListener("vellux-bridge-request", (event) => probe.requests.push(JSON.parse(event.detail)));
  document.addEventListener("vellux-bridge-response", (event) => probe.answered.push(JSON.parse(event.detail).id));
  document.addEventListener("vellux-host-event", (event) => {
    const message = JSON.parse(event.detail);
    if (message.event === "menu") probe.menuActivations.push(message.payload.id);
  });
  window.addEventListener("vellux:find", (event) => probe.finds.push(event.detail));
`;

const selectable = (entry: MenuEntry) =>
  entry.kind === "predefined" ? entry.item !== "separator" : entry.enabled !== false;

// The Down presses from an open menu with nothing selected to the item, with Right into a submenu
// (which selects that submenu's first item); null when the item is not in these entries.
function pathIn(entries: MenuEntry[], id: string): string[][] | null {
  const reachable = entries.filter(selectable);
  for (const [index, entry] of reachable.entries()) {
    const downs = Array<string>(index + 1).fill("Down");
    if ("id" in entry && entry.id === id) return [downs];
    if (entry.kind !== "submenu") continue;
    const inner = pathIn(entry.items, id);
    if (inner) return [[...downs, "Right"], [...inner[0].slice(1)], ...inner.slice(1)];
  }
  return null;
}

/**
 * The key presses that choose an item once the bar's first menu is open, in steps: each step but
 * the last opens a menu, which is waited for before the next step.
 */
export function keyStepsTo(menu: MenuEntry[], id: string): string[][] {
  for (const [index, top] of menu.entries()) {
    if (top.kind !== "submenu") continue;
    const path = pathIn(top.items, id);
    if (!path) continue;
    const rights = Array<string>(index).fill("Right");
    return [[...rights, ...path[0]], ...path.slice(1)].map((step, i, all) =>
      i === all.length - 1 ? [...step, "Return"] : step,
    );
  }
  throw new Error(`the menu has no item ${id}`);
}

/** Every item id of a menu, submenus included. */
export function itemIds(entries: MenuEntry[]): string[] {
  return entries.flatMap((entry) =>
    entry.kind === "submenu" ? itemIds(entry.items) : entry.kind === "predefined" ? [] : [entry.id],
  );
}

/** The submenu of the bar with this text. */
export function submenuItems(menu: MenuEntry[], text: string): MenuEntry[] {
  const found = menu.find((entry) => entry.kind === "submenu" && entry.text === text);
  if (!found || found.kind !== "submenu") throw new Error(`the menu bar has no ${text} menu`);
  return found.items;
}

/** The native menu bar of a running program. */
export interface NativeMenu {
  /** Chooses an item and waits until the host has reported its activation to the page. */
  choose(id: string): Promise<void>;
  /** The menu description the host has installed last. */
  installed(): Promise<MenuEntry[]>;
  /** What the probe has seen so far. */
  record(): Promise<PageRecord>;
  /**
   * Opens a menu with the `opening` key (F10, alt+v) in the main window as a keyboard user does, then
   * presses `keys` in it; answers the item ids the host reported as activated.
   */
  chooseWithKeys(opening: string, keys: string[]): Promise<string[]>;
  /** The ids chosen so far, each confirmed by the host's activation. */
  readonly chosen: Set<string>;
  /** The X window id of the main window. */
  readonly windowId: string;
}

/**
 * Starts recording in the page and finds the window. The page installs its menu again whenever
 * what it shows changes; `installed()` waits for an install made after this call.
 */
export async function nativeMenuOf(app: AppSession): Promise<NativeMenu> {
  await app.driver.executeScript(PROBE_SCRIPT);
  // Open menus are windows of the program's class of their own.
  const programWindows = (): string[] => {
    try {
      return xdotool("search", "--onlyvisible", "--class", "vellux").trim().split("\n");
    } catch {
      return [];
    }
  };
  // With no menu open, the program's one window is the main window.
  const windowId = await waitFor("the main window", async () => {
    const windows = programWindows();
    return windows.length === 1 ? windows[0] : undefined;
  });
  const geometry = xdotool("getwindowgeometry", "--shell", windowId);
  const x = Number(/X=(\d+)/.exec(geometry)![1]);
  const y = Number(/Y=(\d+)/.exec(geometry)![1]);

  const record = () => app.driver.executeScript<PageRecord>("return window.__menuProbe");
  const installed = async () =>
    waitFor("the page's menu to be installed", async () => {
      const { requests, answered } = await record();
      const installs = requests.filter((request) => request.cmd === "menu|set_application_menu");
      const last = installs[installs.length - 1];
      return last && answered.includes(last.id) ? (last.args.menu as MenuEntry[]) : undefined;
    });

  const chosen = new Set<string>();
  return {
    chosen,
    windowId,
    installed,
    record,
    async chooseWithKeys(opening, keys) {
      await installed();
      const activations = (await record()).menuActivations.length;
      const before = new Set(programWindows());
      xdotool("windowfocus", "--sync", windowId);
      xdotool("key", opening);
      const menus = await waitFor(`the menu ${opening} opens`, async () => {
        const open = programWindows().filter((w) => !before.has(w));
        return open.length > 0 ? open : undefined;
      });
      xdotool("key", "--delay", "60", ...keys);
      const reported = await waitFor("the host to report the item", async () => {
        const seen = (await record()).menuActivations;
        return seen.length > activations ? seen.slice(activations) : undefined;
      });
      // A window the item opens (a file dialog) may stay; the menus go.
      await waitFor("the menu to close", async () => !programWindows().some((w) => menus.includes(w)));
      return reported;
    },
    async choose(id) {
      const steps = keyStepsTo(await installed(), id);
      const activations = (await record()).menuActivations.length;
      const before = new Set(programWindows());
      const openMenus = () => programWindows().filter((window) => !before.has(window));
      let menus: string[] = [];
      // The first menu's title sits at the left end of the bar, at the top of the window.
      xdotool("mousemove", String(x + 18), String(y + 12), "click", "1");
      for (const [index, keys] of steps.entries()) {
        menus = await waitFor("the menu to open", async () => {
          const open = openMenus();
          return open.length > index ? open : undefined;
        });
        xdotool("key", "--delay", "60", ...keys);
      }
      const reported = await waitFor("the host to report the item", async () => {
        const seen = (await record()).menuActivations;
        return seen.length > activations ? seen.slice(activations) : undefined;
      });
      expect(reported).toEqual([id]);
      // A window the item opens (a file dialog) may stay; the menus go.
      await waitFor("the menu to close", async () => !programWindows().some((window) => menus.includes(window)));
      chosen.add(id);
    },
  };
}
