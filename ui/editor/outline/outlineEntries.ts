import type { Node as ProseMirrorNode } from "@tiptap/pm/model";

// The outline lists every heading of the document in order, also those inside block quotes, lists and
// table cells. A keystroke changes one top-level block (and the blocks holding it), while every other
// node stays the same object, so the headings found inside a node are remembered per node: after an
// edit only the changed nodes are walked again and the list is put together from the remembered parts.

/** One heading as the outline lists it. */
export interface OutlineEntry {
  /** "heading-" and the heading's position. */
  readonly id: string;
  readonly text: string;
  readonly level: number;
  /** The document position just before the heading. */
  readonly pos: number;
}

/** The text listed for a heading whose text is empty or only white space. */
export const UNTITLED_HEADING = "Untitled heading";

const HEADING = "heading";

/** The text an entry shows for a heading with this text content. */
export function outlineText(content: string): string {
  const trimmed = content.trim();
  return trimmed === "" ? UNTITLED_HEADING : trimmed;
}

/** The level an entry has for a heading's `level` attribute: a whole number 1 to 6, else 1. */
export function outlineLevel(level: unknown): number {
  return typeof level === "number" && Number.isInteger(level) && level >= 1 && level <= 6 ? level : 1;
}

/** Whether two entry lists list the same headings at the same positions. */
export function sameEntries(a: readonly OutlineEntry[], b: readonly OutlineEntry[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let index = 0; index < a.length; index += 1) {
    const x = a[index];
    const y = b[index];
    if (x.id !== y.id || x.text !== y.text || x.level !== y.level || x.pos !== y.pos) return false;
  }
  return true;
}

/** A heading found inside a node, at `offset` from the position just before that node. */
interface NestedHeading {
  readonly offset: number;
  readonly text: string;
  readonly level: number;
}

const NO_HEADINGS: readonly NestedHeading[] = Object.freeze([]);

/** A container with at least this many children keeps what it found in each child. */
const LONG_CONTAINER = 64;

/** Collects a document's outline, remembering what it found in each node for the next document. */
export interface OutlineCollector {
  /** The entries of `doc`, in document order. */
  entries(doc: ProseMirrorNode): OutlineEntry[];
  /**
   * Appends to `out` the entries of the top-level blocks `from` up to (not including) `to` of `doc`,
   * block `from` starting at position `pos`.
   */
  appendBlocks(doc: ProseMirrorNode, from: number, to: number, pos: number, out: OutlineEntry[]): void;
  /** Whether the headings inside a block are known without walking it. */
  isRead(block: ProseMirrorNode): boolean;
  /** Walks a block for its headings now, so that listing it later costs nothing. */
  read(block: ProseMirrorNode): void;
}

/** A collector with a memory of its own (documents share unchanged nodes, so it serves every tab). */
export function createOutlineCollector(): OutlineCollector {
  const found = new WeakMap<ProseMirrorNode, readonly NestedHeading[]>();

  // Kept for the top-level blocks and the children of long containers only: a memory entry for every
  // list item and table cell of a long document cost more than walking a short block again.
  const headingsIn = (node: ProseMirrorNode, keep = true): readonly NestedHeading[] => {
    // A text block other than a heading holds inline content only; a leaf holds nothing.
    if (node.type.name !== HEADING && (node.isTextblock || node.isLeaf)) return NO_HEADINGS;
    let headings = found.get(node);
    if (headings === undefined) {
      headings = node.type.name === HEADING ? [headingAt(node, 0)] : childHeadings(node);
      if (keep) found.set(node, headings);
    }
    return headings;
  };

  const childHeadings = (node: ProseMirrorNode): readonly NestedHeading[] => {
    let headings: NestedHeading[] | null = null;
    const keepChildren = node.childCount >= LONG_CONTAINER;
    node.forEach((child, offset) => {
      const inner = headingsIn(child, keepChildren);
      if (inner.length === 0) return;
      headings ??= [];
      // Inside `node`, a child at `offset` starts at offset + 1 from the position before `node`.
      for (const heading of inner) headings.push({ ...heading, offset: heading.offset + offset + 1 });
    });
    return headings ?? NO_HEADINGS;
  };

  const appendBlocks = (doc: ProseMirrorNode, from: number, to: number, pos: number, out: OutlineEntry[]) => {
    let offset = pos;
    for (let index = from; index < to; index += 1) {
      const block = doc.child(index);
      const headings = headingsIn(block);
      for (let i = 0; i < headings.length; i += 1) out.push(entryAt(headings[i], offset + headings[i].offset));
      offset += block.nodeSize;
    }
  };

  return {
    entries(doc) {
      const entries: OutlineEntry[] = [];
      appendBlocks(doc, 0, doc.childCount, 0, entries);
      return entries;
    },
    appendBlocks,
    isRead: (block) => (block.type.name !== HEADING && (block.isTextblock || block.isLeaf)) || found.has(block),
    read(block) {
      headingsIn(block);
    },
  };
}

/** The entry of a heading whose position in the document is `pos`. */
export function entryAt(heading: { readonly text: string; readonly level: number }, pos: number): OutlineEntry {
  return { id: `heading-${pos}`, text: heading.text, level: heading.level, pos };
}

function headingAt(node: ProseMirrorNode, offset: number): NestedHeading {
  return { offset, text: outlineText(node.textContent), level: outlineLevel(node.attrs.level) };
}
