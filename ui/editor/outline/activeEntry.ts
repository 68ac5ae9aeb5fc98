import type { OutlineEntry } from "./outlineEntries";

/**
 * The index of the entry the caret is under: the last entry at or before `selectionStart`, or -1
 * when the selection lies before the first heading. Entries are in document order, so this is a
 * binary search.
 */
export function activeEntryIndex(entries: readonly OutlineEntry[], selectionStart: number): number {
  let low = 0;
  let high = entries.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (entries[middle].pos <= selectionStart) low = middle + 1;
    else high = middle;
  }
  return low - 1;
}
