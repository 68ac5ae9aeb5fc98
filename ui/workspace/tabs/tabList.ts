// The rules of the tab list: which entry is active, where a filed document goes, which tab takes
// over when one closes, and where Ctrl+Tab and the arrow keys lead. Lists are replaced, never changed.
import { samePath } from "../../common/samePath";
import { displayName } from "../paths/documentPaths";

export interface TabEntry {
  readonly id: string;
  readonly path: string | null;
  readonly name: string;
  readonly dirty: boolean;
  readonly active: boolean;
}

export function tabEntry(id: string, path: string | null, dirty: boolean, active: boolean): TabEntry {
  return { id, path, name: displayName(path), dirty, active };
}

/** A tab holds a path when both name the same document. */
export function holdsPath(entry: TabEntry, path: string): boolean {
  return samePath(entry.path, path);
}

export function withActive(tabs: readonly TabEntry[], id: string | null): TabEntry[] {
  return tabs.map((tab) => (tab.active === (tab.id === id) ? tab : { ...tab, active: tab.id === id }));
}

/** A filed document's tab goes to the right end of the strip, active; every other tab is inactive. */
export function withFiledTab(tabs: readonly TabEntry[], target: TabEntry): TabEntry[] {
  const others = withActive(
    tabs.filter((tab) => tab.id !== target.id),
    null,
  );
  return [...others, { ...target, active: true }];
}

/**
 * The list as the strip draws it while a file is being opened: a new file's tab at the right end,
 * active, or the reloading tab active; the same list when nothing is being opened.
 */
export function withLoadingTab(
  tabs: readonly TabEntry[],
  loading: { readonly id: string; readonly path: string; readonly replacing: boolean } | null,
): readonly TabEntry[] {
  if (loading === null) return tabs;
  if (loading.replacing) return withActive(tabs, loading.id);
  return withFiledTab(tabs, tabEntry(loading.id, loading.path, false, true));
}

/**
 * The list with the entry's path and Modified state; the very same list when neither changed, so that
 * the strip is not drawn again each time the document's Markdown catches up with an edit.
 */
export function withUpdatedEntry(
  tabs: readonly TabEntry[],
  id: string,
  path: string | null,
  dirty: boolean,
): readonly TabEntry[] {
  const index = tabs.findIndex((tab) => tab.id === id);
  if (index < 0) return tabs;
  const tab = tabs[index];
  const next = tabEntry(id, path, dirty, tab.active);
  if (next.path === tab.path && next.name === tab.name && next.dirty === tab.dirty) return tabs;
  return tabs.map((entry, i) => (i === index ? next : entry));
}

/** After removing the tab at `index`, the tab that takes its place: the one now there, or the last. */
export function successorAfterClose(remaining: readonly TabEntry[], index: number): string | null {
  if (remaining.length === 0) return null;
  return remaining[Math.min(index, remaining.length - 1)].id;
}

/** The next (or previous) tab from `id`, wrapping around at both ends; null with fewer than two tabs. */
export function neighbourTab(tabs: readonly TabEntry[], id: string | null, direction: 1 | -1): string | null {
  if (tabs.length < 2) return null;
  const index = tabs.findIndex((tab) => tab.id === id);
  if (index < 0) return null;
  return tabs[(index + direction + tabs.length) % tabs.length].id;
}

/** Every entry holding the old path follows a rename or move; content and state stay. */
export function withRenamedPath(tabs: readonly TabEntry[], oldPath: string, newPath: string): TabEntry[] {
  return tabs.map((tab) => (holdsPath(tab, oldPath) ? tabEntry(tab.id, newPath, tab.dirty, tab.active) : tab));
}
