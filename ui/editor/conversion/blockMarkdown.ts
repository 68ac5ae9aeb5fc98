import { fastBlockMarkdown } from "./fastMarkdown/fastBlockMarkdown";
import { finishCanonicalMarkdown, htmlToRawMarkdown, withoutLeadingByteOrderMark } from "./htmlToMarkdown";
import { type NormalizedPiece, normalizeMarkdownPiece } from "./normalizeMarkdown";

// The canonical Markdown of a document kept as the list of its top-level blocks' HTML. Each edit
// sends only the blocks that changed; the Markdown of unchanged blocks is reused, so a keystroke in
// a large document converts one block instead of the whole text.
//
// Top-level blocks are written independently and joined by one empty line, except that the marker
// of a list depends on the list right before it; a run of consecutive lists is therefore converted
// as one unit. The result equals converting the whole document at once.

/**
 * Replace `deleteCount` blocks from `start` by `insert`; `reset` replaces the whole list.
 * `baseCount` is the number of blocks the sender believes the copy has before the change.
 */
export interface BlockPatch {
  reset: boolean;
  baseCount: number;
  start: number;
  deleteCount: number;
  insert: string[];
  /**
   * Which of the runner's copies the patch is for (0 when not given): the runner keeps a copy per
   * recently edited document, so going back to one (another tab) sends only what changed.
   */
  copy?: number;
}

const isList = (html: string) => html.startsWith("<ul") || html.startsWith("<ol");

/** Groups blocks into conversion units: a run of lists is one unit, every other block its own. */
export function conversionUnits(blocks: readonly string[]): string[] {
  const units: string[] = [];
  let run = "";
  for (const block of blocks) {
    if (isList(block)) {
      run += block;
      continue;
    }
    if (run) units.push(run);
    run = "";
    units.push(block);
  }
  if (run) units.push(run);
  return units;
}

/** One unit's Markdown: written directly when it is plain, else through the pipeline. */
function unitMarkdown(unit: string): string {
  return (fastBlockMarkdown(unit) ?? htmlToRawMarkdown(unit)).replace(/\n+$/, "");
}

/** What is kept of a unit: its Markdown, and that Markdown normalised on its own where it can be. */
export interface UnitMarkdown {
  raw: string;
  /** Null when the unit cannot be normalised apart from the text after it (it leaves a fence open). */
  normalized: NormalizedPiece | null;
}

function unitEntry(raw: string): UnitMarkdown {
  return { raw, normalized: normalizeMarkdownPiece(raw) };
}

/**
 * Canonical Markdown from units, reusing and refreshing the cache of unit Markdown; `earlier` and
 * `primed` are looked up too but not refreshed. Each unit is normalised once, when it is converted, so an edit
 * normalises the units it changed rather than the whole text.
 */
export function canonicalFromUnits(
  units: readonly string[],
  cache: Map<string, UnitMarkdown>,
  earlier: Map<string, UnitMarkdown> = new Map(),
  convert: (unit: string) => string = unitMarkdown,
  primed: Map<string, UnitMarkdown> = new Map(),
): { markdown: string; cache: Map<string, UnitMarkdown> } {
  const next = new Map<string, UnitMarkdown>();
  const entries: UnitMarkdown[] = [];
  let eachNormalized = true;
  for (const unit of units) {
    let entry = next.get(unit) ?? cache.get(unit) ?? earlier.get(unit) ?? primed.get(unit);
    if (entry === undefined) entry = unitEntry(convert(unit));
    next.set(unit, entry);
    // A block that writes nothing (an empty paragraph) leaves no gap.
    if (entry.raw === "") continue;
    entries.push(entry);
    if (entry.normalized === null) eachNormalized = false;
  }
  if (!eachNormalized) {
    return { markdown: finishCanonicalMarkdown(entries.map((e) => e.raw).join("\n\n") + "\n"), cache: next };
  }
  const parts: string[] = [];
  for (const entry of entries) if (entry.normalized?.text) parts.push(entry.normalized.text);
  const start = parts.length > 0 && entries[0].normalized?.startsWithEmptyLine ? "\n" : "";
  return { markdown: withoutLeadingByteOrderMark(start + parts.join("\n\n") + "\n"), cache: next };
}

export const OUT_OF_STEP = "The copy of the document being converted is out of step.";

/**
 * The runner's copies of the edited documents, one per `BlockPatch.copy`; `convert` writes one unit
 * (tests count the calls).
 */
export function createBlockMirror(convert: (unit: string) => string = unitMarkdown) {
  const copies = new Map<number, ReturnType<typeof createDocumentCopy>>();
  // Unit Markdown written ahead for a document being opened: the page reads the document's blocks in
  // parts and sends each part's HTML as it goes, so the runner converts them while the page reads on.
  // The document's first whole patch takes what it can from here; then it is dropped.
  let primed = new Map<string, UnitMarkdown>();
  return {
    apply(patch: BlockPatch): string {
      const key = patch.copy ?? 0;
      let copy = copies.get(key);
      if (!copy) {
        copy = createDocumentCopy(convert);
        copies.set(key, copy);
      }
      const markdown = copy.apply(patch, primed);
      if (patch.reset) primed = new Map();
      return markdown;
    },
    /**
     * Converts the blocks of a part of a document about to be sent whole; `fresh` starts a new
     * document. Units that a later part continues (a run of lists) are converted again then.
     */
    prime(blocks: readonly string[], fresh: boolean): void {
      if (fresh) primed = new Map();
      for (const unit of conversionUnits(blocks)) {
        if (!primed.has(unit)) primed.set(unit, unitEntry(convert(unit)));
      }
    },
    /** Forgets everything, after a failure left a list in doubt. */
    clear(): void {
      copies.clear();
      primed = new Map();
    },
  };
}

function createDocumentCopy(convert: (unit: string) => string) {
  let blocks: string[] = [];
  let cache = new Map<string, UnitMarkdown>();
  // The unit Markdown of the document before the current one: opening it again reuses it instead of
  // converting every block anew. A patch that replaces every block of a document brings in another
  // document.
  let earlier = new Map<string, UnitMarkdown>();
  return {
    apply(patch: BlockPatch, primed: Map<string, UnitMarkdown>): string {
      if (!patch.reset && blocks.length !== patch.baseCount) throw new Error(OUT_OF_STEP);
      const replacesAll =
        patch.reset || (patch.start === 0 && patch.deleteCount === blocks.length && blocks.length > 1);
      if (replacesAll) [cache, earlier] = [earlier, cache];
      if (patch.reset) blocks = patch.insert.slice();
      else blocks.splice(patch.start, patch.deleteCount, ...patch.insert);
      const result = canonicalFromUnits(
        conversionUnits(blocks),
        cache,
        earlier,
        convert,
        patch.reset ? primed : undefined,
      );
      cache = result.cache;
      return result.markdown;
    },
  };
}
