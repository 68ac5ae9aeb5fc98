import MarkdownIt, { type Options } from "markdown-it";
import backticks from "markdown-it/lib/rules_inline/backticks.mjs";
import image from "markdown-it/lib/rules_inline/image.mjs";
import link from "markdown-it/lib/rules_inline/link.mjs";
import type StateInline from "markdown-it/lib/rules_inline/state_inline.mjs";
import { readLinkLabelsInLinearTime } from "./linkLabels";
import { readEmphasisAsRemark } from "./remarkEmphasis";

// markdown-it set up to read what CommonMark and the GitHub tables and strikethrough read, and to
// leave link destinations exactly as written (decoded, not re-encoded or refused): the HTML step
// that follows encodes them the same way for every parser.
// Blocks may nest as deep as the parser's recursion safely goes (lists nested a thousand deep are read
// in linear time here, remark takes quadratic time over them); deeper nesting overflows the stack,
// and the reading leaves the text to remark.
export const MAX_NESTING = 2500;
// (The option is missing from the parser's type declarations.)
const options: Options & { maxNesting: number } = { html: true, maxNesting: MAX_NESTING };
const parser = new MarkdownIt("commonmark", options);
parser.enable(["table", "strikethrough"]);
parser.normalizeLink = (url) => url;
parser.normalizeLinkText = (text) => text;
parser.validateLink = () => true;
readEmphasisAsRemark(parser);
readLinkLabelsInLinearTime(parser);
/** The `meta` of a code span token that runs over a line end. */
export const CODE_OVER_LINES = { overLines: true } as const;
// A code span that runs over a line end is marked: the readers keep different spaces in some of them.
parser.inline.ruler.at("backticks", (state, silent) => {
  const start = state.pos;
  const tokenCount = state.tokens.length;
  if (!backticks(state, silent)) return false;
  const code = state.tokens[state.tokens.length - 1];
  if (!silent && state.tokens.length > tokenCount && code.type === "code_inline") {
    const written = state.src.slice(start, state.pos);
    if (written.includes("\n")) code.meta = CODE_OVER_LINES;
    // A code span of nothing but spaces keeps them all; markdown-it takes one off each end.
    const inside = written.slice(code.markup.length, written.length - code.markup.length).replace(/\n/g, " ");
    if (/^ +$/.test(inside)) code.content = inside;
  }
  return true;
});

/** How a link or image made from a reference was written, in its token's `meta`. */
export interface ReferenceMeta {
  reference: { type: "full" | "collapsed" | "shortcut"; label: string };
}

// A link or image read from a reference is marked with its form and label as written: the syntax
// tree keeps it a reference, as remark does.
for (const [name, rule] of [
  ["link", link],
  ["image", image],
] as const) {
  parser.inline.ruler.at(name, (state: StateInline, silent: boolean) => {
    const start = state.pos;
    const tokenCount = state.tokens.length;
    const made = rule(state, silent);
    if (silent || state.env.references === undefined) return made;
    const textStart = name === "image" ? start + 2 : start + 1;
    if (state.src.charCodeAt(textStart - 1) !== 0x5b || (name === "image" && state.src.charCodeAt(start) !== 0x21))
      return made;
    const textEnd = state.md.helpers.parseLinkLabel(state, textStart - 1, name === "link");
    if (!made) {
      // Text in brackets before a "(" that makes no link: remark may still read a reference there.
      if (textEnd >= 0 && state.src.charCodeAt(textEnd + 1) === 0x28) (state.env as ParseEnv).unsure = true;
      return false;
    }
    const rest = state.src.slice(textEnd + 1, state.pos);
    if (textEnd < 0 || (rest.startsWith("(") && rest.endsWith(")"))) return true;
    // A reference read after a "(" that made no inline link: the readers go different ways there.
    if (state.src.charCodeAt(textEnd + 1) === 0x28) {
      (state.env as ParseEnv).unsure = true;
      return true;
    }
    // A reference written "[a]" right before a "[" that opens no label: remark reads no link there;
    // one written "[x]" may be a task's check box.
    const text = state.src.slice(textStart, textEnd);
    if (rest === "" && (state.src.charCodeAt(state.pos) === 0x5b || /^[ xX]$/.test(text)))
      (state.env as ParseEnv).unsure = true;
    // The link's token, after any text that was waiting before it.
    const token = state.tokens
      .slice(tokenCount)
      .find((made) => made.type === (name === "link" ? "link_open" : "image"));
    if (!token) return true;
    const meta: ReferenceMeta = {
      reference:
        rest === ""
          ? { type: "shortcut", label: text }
          : rest === "[]"
            ? { type: "collapsed", label: text }
            : { type: "full", label: rest.slice(1, -1) },
    };
    token.meta = meta;
    return true;
  });
}

export type MarkdownItToken = ReturnType<MarkdownIt["parse"]>[number];

export interface ParsedMarkdown {
  tokens: MarkdownItToken[];
  /** Link reference definitions found anywhere in the text. */
  hasReferences: boolean;
  /** Whether a reference was read where remark may read none. */
  unsureReferences: boolean;
}

/** What the parser notes on the way. */
interface ParseEnv {
  references?: Record<string, unknown>;
  unsure?: boolean;
}

export function parseWithMarkdownIt(markdown: string): ParsedMarkdown {
  const env: ParseEnv = {};
  const tokens = parser.parse(markdown, env);
  return {
    tokens,
    hasReferences: env.references !== undefined && Object.keys(env.references).length > 0,
    unsureReferences: env.unsure === true,
  };
}

/** The block tokens of a text, without reading the text inside the blocks (cheap next to `parseWithMarkdownIt`). */
export function blockTokensOf(markdown: string): MarkdownItToken[] {
  const tokens: MarkdownItToken[] = [];
  parser.block.parse(markdown, parser, {}, tokens);
  return tokens;
}
