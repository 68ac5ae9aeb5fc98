import type MarkdownIt from "markdown-it";
import type StateInline from "markdown-it/lib/rules_inline/state_inline.mjs";
import type { Delimiter } from "markdown-it/lib/rules_inline/state_inline.mjs";
import type Token from "markdown-it/lib/token.mjs";

// Emphasis and strong emphasis matched the way remark matches them, in time linear in the text.
// markdown-it follows the letter of CommonMark's "rule of 3" (the lengths of the whole delimiter
// runs count); remark counts what is left of a run once part of it has been used, and so reads
// "**__*_b c__" differently. Here each run of `*` or `_` is one delimiter with its size left;
// closers are taken in order and matched with the nearest earlier opener of the same marker that
// the rule allows, using two markers when both sides have two to give; the runs in between are left
// as text. Lower bounds on where an opener can still be found, kept per marker, closer kind and
// size modulo 3 and lowered past an opener whenever that opener shrinks, make a failed search
// never run over the same runs twice (a paragraph of 50,000 asterisks otherwise takes minutes).

/** A run of `*` or `_`; markdown-it's own matching passes it by (it neither opens nor closes there). */
interface Run extends Delimiter {
  canOpen: boolean;
  canClose: boolean;
}

const STAR = 0x2a;
const UNDERSCORE = 0x5f;

const isRun = (delimiter: Delimiter): delimiter is Run => "canOpen" in delimiter;

/** Reads a run of `*` or `_` as one text token per marker, and records the run. */
function tokenizeRun(state: StateInline, silent: boolean): boolean {
  const marker = state.src.charCodeAt(state.pos);
  if (silent || (marker !== STAR && marker !== UNDERSCORE)) return false;
  // A run at the end of a link's text has the "]" after it, as remark sees it, not the end of a line.
  const max = state.posMax;
  state.posMax = state.src.length;
  const scanned = state.scanDelims(state.pos, marker === STAR);
  state.posMax = max;
  const character = String.fromCharCode(marker);
  for (let i = 0; i < scanned.length; i += 1) state.push("text", "", 0).content = character;
  const run: Run = {
    marker,
    length: scanned.length,
    token: state.tokens.length - scanned.length,
    end: -1,
    open: false,
    close: false,
    canOpen: scanned.can_open,
    canClose: scanned.can_close,
  };
  state.delimiters.push(run);
  state.pos += scanned.length;
  return true;
}

/** Turns the marker tokens from `at` (one or two of them) into an opening or closing tag. */
function writeTag(tokens: Token[], at: number, use: number, marker: number, nesting: 1 | -1): void {
  const strong = use === 2;
  const tagAt = strong && nesting === 1 ? at + 1 : at;
  if (strong) tokens[nesting === 1 ? at : at + 1].content = "";
  const token = tokens[tagAt];
  token.type = `${strong ? "strong" : "em"}_${nesting === 1 ? "open" : "close"}`;
  token.tag = strong ? "strong" : "em";
  token.nesting = nesting;
  token.markup = String.fromCharCode(marker).repeat(use);
  token.content = "";
}

/** Which lower bound a closer searches down to: its marker, whether it can open, its size modulo 3. */
const boundIndex = (run: Run, size: number) => (run.marker === STAR ? 0 : 6) + (run.canOpen ? 3 : 0) + (size % 3);

function matchRuns(tokens: Token[], delimiters: readonly Delimiter[]): void {
  const runs = delimiters.filter(isRun);
  // The marker tokens of run i not yet used are first[i] … last[i] - 1: an opener gives up its
  // innermost markers, a closer its first ones.
  const first = runs.map((run) => run.token);
  const last = runs.map((run) => run.token + run.length);
  const size = (i: number) => last[i] - first[i];
  // The runs that may still open, as a list from the latest back: every one before the current
  // closer that can open, has markers left and has not been enclosed by a match.
  const previous = new Int32Array(runs.length);
  let latest = -1;
  // Runs below the bound (an index) were tried by a closer of the same kind and could not open it.
  const lowestToTry = new Int32Array(12);

  runs.forEach((closer, c) => {
    while (closer.canClose && size(c) > 0) {
      const bound = boundIndex(closer, size(c));
      let o = latest;
      for (; o >= 0 && o >= lowestToTry[bound]; o = previous[o]) {
        const opener = runs[o];
        if (opener.marker !== closer.marker) continue;
        const oddMatch = (opener.canClose || closer.canOpen) && size(c) % 3 !== 0 && (size(o) + size(c)) % 3 === 0;
        if (!oddMatch) break;
      }
      if (o < 0 || o < lowestToTry[bound]) {
        lowestToTry[bound] = c;
        break;
      }
      const use = size(o) > 1 && size(c) > 1 ? 2 : 1;
      last[o] -= use;
      writeTag(tokens, last[o], use, closer.marker, 1);
      writeTag(tokens, first[c], use, closer.marker, -1);
      first[c] += use;
      // The runs between are enclosed and stay text; the opener has shrunk, so every bound above it
      // comes down to it.
      latest = size(o) > 0 ? o : previous[o];
      for (let k = 0; k < lowestToTry.length; k += 1) lowestToTry[k] = Math.min(lowestToTry[k], o);
    }
    if (closer.canOpen && size(c) > 0) {
      previous[c] = latest;
      latest = c;
    }
  });
}

/** Makes the parser read `*` and `_` emphasis exactly as remark does. */
export function readEmphasisAsRemark(parser: MarkdownIt): void {
  parser.inline.ruler.at("emphasis", tokenizeRun);
  parser.inline.ruler2.at("emphasis", (state) => {
    matchRuns(state.tokens, state.delimiters);
    for (const meta of state.tokens_meta) if (meta?.delimiters) matchRuns(state.tokens, meta.delimiters);
    return false;
  });
}
