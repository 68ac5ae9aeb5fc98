import type MarkdownIt from "markdown-it";
import image from "markdown-it/lib/rules_inline/image.mjs";
import link from "markdown-it/lib/rules_inline/link.mjs";
import type StateInline from "markdown-it/lib/rules_inline/state_inline.mjs";

// Where the text of a link or image ends, found for every "[" of a paragraph in one pass. markdown-it
// looks for the end from each "[" anew, reading the brackets inside by trying a link at each of them:
// its time grows with the square of the nesting, its recursion with the nesting itself, and at its
// nesting limit it gives up. The pass here matches brackets with a stack instead, and reads what
// markdown-it would skip as a whole (code spans, autolinks, raw HTML, escapes, and the links and
// images found inside) with markdown-it's own rules, so every answer is the one markdown-it gives
// where it does not give up, except that a link inside an image's text keeps a link around the image
// from being one, as in remark.

const OPEN = 0x5b; // [
const CLOSE = 0x5d; // ]
const BANG = 0x21; // !

/** What the pass found for the "[" at one position. */
interface Label {
  /** The position of the "]" that ends its text, or -1. */
  end: number;
  /** Whether its text holds a link that a link's text may not hold. */
  holdsLink: boolean;
}

/**
 * Fills `labels` with the label of every "[" of one paragraph's text, found in one pass from its
 * first; markdown-it's link rule, asked on the way, finds in it the label just found.
 */
function readLabels(state: StateInline, labels: Map<number, Label>): void {
  const { pos: savedPos, posMax: max, src } = state;
  // The "[" still open, innermost last, each with whether "!" came right before it.
  const open: { at: number; isImage: boolean; holdsLink: boolean }[] = [];
  let pos = 0;
  while (pos < max) {
    const ch = src.charCodeAt(pos);
    if (ch === OPEN || (ch === BANG && src.charCodeAt(pos + 1) === OPEN)) {
      const isImage = ch === BANG;
      const at = isImage ? pos + 1 : pos;
      open.push({ at, isImage, holdsLink: false });
      pos = at + 1;
      continue;
    }
    if (ch === CLOSE && open.length > 0) {
      const bracket = open.pop()!;
      labels.set(bracket.at, { end: pos, holdsLink: bracket.holdsLink });
      // Is it a link (an image) after all? markdown-it's rule says, now that its text's end is known.
      state.pos = bracket.isImage ? bracket.at - 1 : bracket.at;
      const isLink = bracket.isImage ? image(state, true) : !bracket.holdsLink && link(state, true);
      const outer = open[open.length - 1];
      if (isLink) {
        pos = state.pos;
        // A link inside the text of the brackets around it, also one inside an image's text (remark
        // reads no link around it; markdown-it, left to itself, would).
        if (outer && (!bracket.isImage || bracket.holdsLink)) outer.holdsLink = true;
        continue;
      }
      if (outer && bracket.holdsLink) outer.holdsLink = true;
      pos += 1;
      continue;
    }
    state.pos = pos;
    state.md.inline.skipToken(state);
    pos = state.pos;
  }
  for (const bracket of open) labels.set(bracket.at, { end: -1, holdsLink: bracket.holdsLink });
  state.pos = savedPos;
}

/** Makes the parser find the ends of link and image texts in time linear in the paragraph. */
export function readLinkLabelsInLinearTime(parser: MarkdownIt): void {
  const labelsOf = new WeakMap<StateInline, Map<number, Label>>();
  const original = parser.helpers.parseLinkLabel;
  parser.helpers.parseLinkLabel = (state: StateInline, start: number, disableNested?: boolean): number => {
    let labels = labelsOf.get(state);
    if (!labels) {
      labels = new Map();
      labelsOf.set(state, labels);
      readLabels(state, labels);
    }
    const label = labels.get(start);
    // The label of a reference after a link's text, asked while the pass has not reached it yet.
    if (!label && state.env.references !== undefined) return original(state, start, disableNested);
    if (!label || label.end < 0 || label.end >= state.posMax) return -1;
    return disableNested && label.holdsLink ? -1 : label.end;
  };
}
