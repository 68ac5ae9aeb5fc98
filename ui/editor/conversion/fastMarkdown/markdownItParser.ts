import MarkdownIt, { type Options } from "markdown-it";
import backticks from "markdown-it/lib/rules_inline/backticks.mjs";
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

export type MarkdownItToken = ReturnType<MarkdownIt["parse"]>[number];

export interface ParsedMarkdown {
  tokens: MarkdownItToken[];
  /** Link reference definitions found anywhere in the text. */
  hasReferences: boolean;
}

export function parseWithMarkdownIt(markdown: string): ParsedMarkdown {
  const env: { references?: Record<string, unknown> } = {};
  const tokens = parser.parse(markdown, env);
  return { tokens, hasReferences: env.references !== undefined && Object.keys(env.references).length > 0 };
}

/** The block tokens of a text, without reading the text inside the blocks (cheap next to `parseWithMarkdownIt`). */
export function blockTokensOf(markdown: string): MarkdownItToken[] {
  const tokens: MarkdownItToken[] = [];
  parser.block.parse(markdown, parser, {}, tokens);
  return tokens;
}
