// Installs menu builds in order and only the newest one: a build whose inputs changed again before
// it got its turn is dropped. A menu that cannot be built or installed leaves the previous one.
import type { MenuEntry } from "../../host/menu";

export type MenuInstall = (menu: MenuEntry[]) => Promise<unknown>;

export function createMenuInstaller(install: MenuInstall): (build: () => MenuEntry[]) => Promise<void> {
  let newest = 0;
  return async (build) => {
    const ticket = ++newest;
    // Inputs that change together in one turn of the page end in one installed menu.
    await Promise.resolve();
    if (ticket !== newest) return;
    try {
      await install(build());
    } catch {
      // The previous menu stays; there is nothing for the user to do about it.
    }
  };
}
