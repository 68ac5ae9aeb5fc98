import { describe, expect, it } from "vitest";
import { INITIAL_BROWSER_PANEL, toggleBrowserPanel } from "./browserPanelState";

describe("toggleBrowserPanel", () => {
  it("roots the panel at the active document's folder each time it is shown", () => {
    const shown = toggleBrowserPanel(INITIAL_BROWSER_PANEL, "/home/u/docs/a.md");
    expect(shown).toMatchObject({
      isBrowserVisible: true,
      selectedBrowserFolder: "/home/u/docs",
      browserLocation: { path: "/home/u/docs", version: 1 },
    });
    const hidden = toggleBrowserPanel(shown, "/home/u/docs/a.md");
    expect(hidden).toMatchObject({ isBrowserVisible: false, browserLocation: { version: 1 } });
    expect(toggleBrowserPanel(hidden, "/home/u/docs/a.md").browserLocation).toEqual({
      path: "/home/u/docs",
      version: 2,
    });
  });

  it("only flips visibility without a saved document", () => {
    expect(toggleBrowserPanel(INITIAL_BROWSER_PANEL, null)).toEqual({
      ...INITIAL_BROWSER_PANEL,
      isBrowserVisible: true,
    });
  });
});
