import { describe, expect, it } from "vitest";
import { tabEntry, withUpdatedEntry } from "./tabList";

describe("withUpdatedEntry", () => {
  const tabs = [tabEntry("a", "/d/a.md", false, false), tabEntry("b", "/d/b.md", false, true)];

  it("keeps the very same list while the entry's path and Modified state stay", () => {
    // Every derivation of an edit stores the tab's snapshot; the strip must not be drawn anew for it.
    expect(withUpdatedEntry(tabs, "b", "/d/b.md", false)).toBe(tabs);
    expect(withUpdatedEntry(tabs, "missing", "/d/c.md", true)).toBe(tabs);
  });

  it("replaces only the changed entry", () => {
    const dirty = withUpdatedEntry(tabs, "b", "/d/b.md", true);
    expect(dirty).not.toBe(tabs);
    expect(dirty[0]).toBe(tabs[0]);
    expect(dirty[1]).toEqual(tabEntry("b", "/d/b.md", true, true));
    const moved = withUpdatedEntry(tabs, "a", "/d/c.md", false);
    expect(moved[0]).toEqual(tabEntry("a", "/d/c.md", false, false));
    expect(moved[1]).toBe(tabs[1]);
  });
});
