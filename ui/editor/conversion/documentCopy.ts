import { finishCanonicalMarkdown, withoutLeadingByteOrderMark } from "./htmlToMarkdown";
import { changeBetween, type TextChange } from "./textChange";
import { isList, unitEntry, type UnitMarkdown } from "./conversionUnits";

// The runner's copy of one document as its top-level blocks' HTML and their conversion units, with
// the canonical Markdown they make. An edit replaces a few blocks; the copy converts the units they
// touch and answers the Markdown as the change it makes to the text before, worked out from the
// lengths of the units around it: a keystroke in a 10 MB document neither joins the text nor looks
// at every unit's Markdown (the lengths are summed, a number per unit).
//
// The text is the units' normalised Markdown joined by one empty line (units that write nothing leave
// no gap), after one empty line when the first unit starts with one, ended by a line feed, its leading
// U+FEFF written as a character reference. A unit that leaves a fence open makes the lines after it
// code, so while the document holds one the text is normalised whole (`finishCanonicalMarkdown`).

/** A document's Markdown: whole, or as the change from the text the copy gave before. */
export type CopyMarkdown = { whole: string } | { change: TextChange };

/** A conversion unit of the copy: its HTML, how many blocks it joins, its Markdown. */
interface Unit {
  readonly html: string;
  readonly blocks: number;
  readonly entry: UnitMarkdown;
}

/** The units of `blocks[from..to)`: a run of lists is one unit, every other block its own. */
function unitsOf(blocks: readonly string[], from: number, to: number, entryOf: (html: string) => UnitMarkdown): Unit[] {
  const units: Unit[] = [];
  let run = "";
  let inRun = 0;
  const endRun = () => {
    if (inRun > 0) units.push({ html: run, blocks: inRun, entry: entryOf(run) });
    run = "";
    inRun = 0;
  };
  for (let i = from; i < to; i += 1) {
    const block = blocks[i];
    if (isList(block)) {
      run += block;
      inRun += 1;
      continue;
    }
    endRun();
    units.push({ html: block, blocks: 1, entry: entryOf(block) });
  }
  endRun();
  return units;
}

/** What a unit adds to the joined text ("" when nothing). */
const partOf = ({ entry }: Unit): string => (entry.raw === "" ? "" : (entry.normalized?.text ?? ""));
const isExact = ({ entry }: Unit): boolean => entry.raw === "" || entry.normalized !== null;

/** The canonical Markdown of a whole list of units. */
export function textOfUnits(units: readonly Unit[]): string {
  const entries = units.filter((unit) => unit.entry.raw !== "");
  if (!entries.every(isExact)) {
    return finishCanonicalMarkdown(entries.map((unit) => unit.entry.raw).join("\n\n") + "\n");
  }
  return withoutLeadingByteOrderMark(leadOf(entries) + joinedParts(entries) + "\n");
}

/** One empty line before everything when the first unit that writes something starts with one. */
function leadOf(units: readonly Unit[]): string {
  const first = units.find((unit) => unit.entry.raw !== "");
  return first?.entry.normalized?.startsWithEmptyLine ? "\n" : "";
}

function joinedParts(units: readonly Unit[]): string {
  const parts: string[] = [];
  for (const unit of units) {
    const part = partOf(unit);
    if (part !== "") parts.push(part);
  }
  return parts.join("\n\n");
}

/** The text that units after another unit with Markdown add: each part after an empty line. */
function followingText(units: readonly Unit[]): string {
  let text = "";
  for (const unit of units) {
    const part = partOf(unit);
    if (part !== "") text += "\n\n" + part;
  }
  return text;
}

const followingLength = (unit: Unit): number => {
  const part = partOf(unit);
  return part === "" ? 0 : part.length + 2;
};

export const OUT_OF_STEP = "The copy of the document being converted is out of step.";

/** An edit of a copy: replace `deleteCount` blocks from `start` by `insert` (`reset`: all of them). */
export interface CopyEdit {
  reset: boolean;
  baseCount: number;
  start: number;
  deleteCount: number;
  insert: readonly string[];
}

/** All a copy holds, as plain data: what another runner's copy starts from to carry on from it. */
export interface CopyState {
  readonly blocks: string[];
  readonly units: Unit[];
  readonly total: number;
  readonly inexact: number;
  readonly earlier: Map<string, UnitMarkdown>;
}

/**
 * A copy of one document. `convert` writes a unit's Markdown; `primed` is looked up for a document
 * sent whole. A copy made from another's `state` carries on where that one stands.
 */
export function createDocumentCopy(convert: (unit: string) => string, from?: CopyState) {
  let blocks: string[] = from?.blocks ?? [];
  let units: Unit[] = from?.units ?? [];
  // The length of the text last given out.
  let total = from?.total ?? 0;
  // Units whose Markdown leaves a fence open.
  let inexact = from?.inexact ?? 0;
  // The unit Markdown of the document before the current one: opening it again reuses it instead of
  // converting every block anew. A patch that replaces every block of a document brings in another
  // document.
  let earlier = from?.earlier ?? new Map<string, UnitMarkdown>();

  const entryFrom =
    (...known: Map<string, UnitMarkdown>[]) =>
    (html: string): UnitMarkdown => {
      for (const map of known) {
        const found = map.get(html);
        if (found) return found;
      }
      return unitEntry(convert(html));
    };

  function replaceAll(insert: readonly string[], primed: Map<string, UnitMarkdown>): CopyMarkdown {
    const current = new Map(units.map((unit) => [unit.html, unit.entry]));
    blocks = insert.slice();
    units = unitsOf(blocks, 0, blocks.length, entryFrom(current, earlier, primed));
    earlier = current;
    inexact = units.filter((unit) => !isExact(unit)).length;
    const whole = textOfUnits(units);
    total = whole.length;
    return { whole };
  }

  return {
    /** What the copy holds now (not a copy of it: the copy goes on changing it). */
    state: (): CopyState => ({ blocks, units, total, inexact, earlier }),
    /** Applies an edit and gives the document's Markdown; `primed` serves a document sent whole. */
    apply(edit: CopyEdit, primed: Map<string, UnitMarkdown>): CopyMarkdown {
      if (!edit.reset && blocks.length !== edit.baseCount) throw new Error(OUT_OF_STEP);
      if (edit.reset) return replaceAll(edit.insert, primed);
      if (edit.start === 0 && edit.deleteCount === blocks.length && blocks.length > 1) {
        return replaceAll(edit.insert, new Map());
      }
      const { start, deleteCount, insert } = edit;
      // The units holding the changed blocks and the blocks on either side: a run of lists ends at
      // a block that is not a list, so the units outside these stay what they are.
      const first = Math.max(0, start - 1);
      const last = Math.min(blocks.length - 1, start + deleteCount);
      let unitFrom = units.length;
      let unitTo = units.length;
      let blockFrom = blocks.length;
      let blockTo = blocks.length;
      for (let i = 0, at = 0; i < units.length; at += units[i].blocks, i += 1) {
        const end = at + units[i].blocks;
        if (unitFrom === units.length && end > first) {
          unitFrom = i;
          blockFrom = at;
        }
        if (end > last) {
          unitTo = i + 1;
          blockTo = end;
          break;
        }
      }
      const before = units.slice(unitFrom, unitTo);
      blocks.splice(start, deleteCount, ...insert);
      const changedTo = blockTo + insert.length - deleteCount;
      const known = new Map(before.map((unit) => [unit.html, unit.entry]));
      const after = unitsOf(blocks, blockFrom, changedTo, entryFrom(known, earlier));
      const wasExact = inexact === 0;
      inexact += after.filter((unit) => !isExact(unit)).length - before.filter((unit) => !isExact(unit)).length;

      // Where a unit with Markdown comes before the changed ones, the text up to them stays as it
      // was and each part from them on follows an empty line.
      let leading = -1;
      for (let i = 0; i < unitFrom && leading < 0; i += 1) if (partOf(units[i]) !== "") leading = i;
      const hasPart = (list: readonly Unit[]) => list.some((unit) => partOf(unit) !== "");
      let change: TextChange | null = null;
      if (wasExact && inexact === 0) {
        let tail = 1;
        for (let i = unitTo; i < units.length; i += 1) tail += followingLength(units[i]);
        if (leading >= 0) {
          const inside = changeBetween(followingText(before), followingText(after));
          const spanBefore = followingText(before).length;
          change = {
            ...inside,
            keepStart: total - tail - spanBefore + inside.keepStart,
            keepEnd: tail + inside.keepEnd,
          };
        } else if (hasPart(before) && hasPart(after)) {
          // Nothing before the changed units writes anything: the text starts with them.
          const headBefore = units.slice(0, unitTo);
          const headAfter = [...units.slice(0, unitFrom), ...after];
          const headText = (list: readonly Unit[]) => withoutLeadingByteOrderMark(leadOf(list) + joinedParts(list));
          const oldHead = headText(headBefore);
          const inside = changeBetween(oldHead, headText(headAfter));
          change = { ...inside, keepEnd: total - oldHead.length + inside.keepEnd };
        }
      }
      if (change === null) {
        // The rare edits that change how the whole text is put together: compare the whole texts.
        const oldText = textOfUnits(units);
        units.splice(unitFrom, unitTo - unitFrom, ...after);
        const newText = textOfUnits(units);
        total = newText.length;
        return { change: changeBetween(oldText, newText) };
      }
      units.splice(unitFrom, unitTo - unitFrom, ...after);
      total = change.keepStart + change.middle.length + change.keepEnd;
      return { change };
    },
  };
}
