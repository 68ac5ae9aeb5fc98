import type { Transaction } from "@tiptap/pm/state";
import { AddMarkStep, RemoveMarkStep, ReplaceAroundStep, ReplaceStep } from "@tiptap/pm/transform";

// Where transactions changed the document, for plug-ins whose work follows the change rather than
// the whole document.

// Beyond this many steps the changed ranges are not worth collecting; the caller looks at everything.
const MAX_TRACKED_STEPS = 100;

/**
 * The ranges of `transactions`' final document that their steps replaced or re-marked, or null when a
 * step of another kind (attributes, node marks) changed nodes without a range.
 */
export function changedRanges(transactions: readonly Transaction[]): Array<[number, number]> | null {
  const ranges: Array<[number, number]> = [];
  let steps = 0;
  for (const tr of transactions) {
    steps += tr.steps.length;
    if (steps > MAX_TRACKED_STEPS) return null;
    tr.steps.forEach((step, index) => {
      const map = tr.mapping.maps[index];
      for (const range of ranges) {
        range[0] = map.map(range[0], -1);
        range[1] = map.map(range[1], 1);
      }
      if (step instanceof ReplaceStep || step instanceof ReplaceAroundStep) {
        map.forEach((_oldStart, _oldEnd, newStart, newEnd) => ranges.push([newStart, newEnd]));
      } else if (step instanceof AddMarkStep || step instanceof RemoveMarkStep) {
        ranges.push([step.from, step.to]);
      } else {
        steps = Infinity;
      }
    });
    if (steps === Infinity) return null;
  }
  return ranges;
}
