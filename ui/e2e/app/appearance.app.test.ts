// The real program on a desktop of the test's own: with the appearance "System" the page follows the
// desktop's colour scheme at start and while it runs, from GNOME's setting when no settings portal
// answers, and from the portal, which wins, when one does.
import { afterEach, describe, expect, it } from "vitest";
import { launchApp, waitFor, type AppSession } from "./appHarness";
import { startDesktopSession, type DesktopSession } from "./desktopSession";

let app: AppSession | null = null;
let desktop: DesktopSession | null = null;

afterEach(async () => {
  await app?.close();
  app = null;
  desktop?.close();
  desktop = null;
});

/** The page's theme and what its colour-scheme media query says. */
async function pageScheme(session: AppSession): Promise<string> {
  const [theme, dark] = (await session.driver.executeScript(
    'return [document.documentElement.dataset.theme, matchMedia("(prefers-color-scheme: dark)").matches]',
  )) as [string | undefined, boolean];
  return `${theme} theme, ${dark ? "dark" : "light"} media query`;
}

async function expectScheme(session: AppSession, scheme: "dark" | "light") {
  const wanted = `${scheme} theme, ${scheme} media query`;
  let seen = "";
  try {
    await waitFor(`the page to turn ${scheme}`, async () => (seen = await pageScheme(session)) === wanted);
  } catch {
    // What the page showed last is the better report.
  }
  expect(seen).toBe(wanted);
}

describe("the desktop's colour scheme", () => {
  it("follows GNOME's setting when no settings portal answers", async () => {
    desktop = await startDesktopSession();
    desktop.setGnomeColorScheme("prefer-dark");
    app = await launchApp({ env: desktop.env });
    await expectScheme(app, "dark");

    desktop.setGnomeColorScheme("prefer-light");
    await expectScheme(app, "light");
    desktop.setGnomeColorScheme("prefer-dark");
    await expectScheme(app, "dark");
    desktop.setGnomeColorScheme("default");
    await expectScheme(app, "light");
  });

  it("follows the settings portal, whose answer outranks GNOME's setting", async () => {
    desktop = await startDesktopSession();
    desktop.setGnomeColorScheme("prefer-dark");
    const portal = await desktop.startPortal(2);
    app = await launchApp({ env: desktop.env });
    await expectScheme(app, "light");

    await portal.set(1);
    await expectScheme(app, "dark");
    await portal.set(0);
    await expectScheme(app, "light");
    await portal.set(1);
    await expectScheme(app, "dark");
  });
});
