import type { Node, Root, RootContent } from "mdast";
import { withAutolinkLiterals } from "./autolinkLiterals";
import { parseWithMarkdownIt, type MarkdownItToken } from "./markdownItParser";
import { blockEnds, blocksToMdast } from "./tokensToMdast";
import {
  holdsAutolinkLiteral,
  isClosedFence,
  readTogetherWithPrevious,
  segmentTokensTrusted,
  type Segment,
} from "./trustedSegments";

// The syntax tree of a Markdown text, the same as remark builds, in a fraction of the time.
// markdown-it reads the text and splits it into segments (runs of top-level blocks between empty
// lines); each segment it can be trusted with is converted from its tokens, every other one is
// read by remark on its own. Texts where one part can change the meaning of another (link
// reference definitions, footnotes) and texts with carriage returns or a zero-width no-break space inside
// go to remark whole; a "]:" only inside code does not count.

export type RemarkParse = (markdown: string) => Root;

/**
 * Texts that may be read whole by remark (one part can change another's meaning, or the readers
 * split lines differently), and are never cut into pieces.
 */
export const WHOLE_TEXT_TO_REMARK = /\r|\]:|\[\^/;
const FENCE_LINE = /^[\s>]*(?:`{3}|~{3})/;

function segmentsOf(tokens: readonly MarkdownItToken[], ends: Int32Array, lines: readonly string[]): Segment[] {
  const segments: Segment[] = [];
  // Where the last block ends, not counting the empty lines markdown-it may count in.
  let lastTextLine = -1;
  for (let i = 0; i < tokens.length;) {
    const end = ends[i];
    const [startLine, endLine] = tokens[i].map ?? [0, 0];
    const last = segments[segments.length - 1];
    if (last && startLine <= lastTextLine + 1) {
      last.end = end;
      last.endLine = Math.max(last.endLine, endLine);
    } else {
      segments.push({ start: i, end, startLine, endLine });
    }
    lastTextLine = endLine - 1;
    while (lastTextLine > startLine && /^[ \t]*$/.test(lines[lastTextLine])) lastTextLine -= 1;
    i = end;
  }
  return segments;
}

/** Texts remark reads whole whatever else they hold: lines split differently, footnotes. */
const ALWAYS_TO_REMARK = /\r|\[\^/;

/**
 * Whether every line of the text ends in a carriage return and a line feed (as written on Windows)
 * and no carriage return stands elsewhere.
 */
function endsLinesWithCrLf(markdown: string): boolean {
  let lineFeeds = 0;
  let pairs = 0;
  let returns = 0;
  for (let at = markdown.indexOf("\n"); at >= 0; at = markdown.indexOf("\n", at + 1)) lineFeeds += 1;
  for (let at = markdown.indexOf("\r\n"); at >= 0; at = markdown.indexOf("\r\n", at + 2)) pairs += 1;
  for (let at = markdown.indexOf("\r"); at >= 0; at = markdown.indexOf("\r", at + 1)) returns += 1;
  return lineFeeds > 0 && pairs === lineFeeds && returns === pairs;
}

// Footnotes; a check box ending its line, after which remark keeps a line end of its own.
const CR_LF_TO_REMARK = /\[\^|\[[ xX]\][ \t]*\r/;

/** The tree remark reads from the text with every line feed written as CR LF: it keeps them so in its values. */
function withCrLf(tree: Root): Root {
  const pending: Node[] = [tree];
  for (let node = pending.pop(); node; node = pending.pop()) {
    if ("value" in node && typeof node.value === "string") node.value = node.value.replaceAll("\n", "\r\n");
    if ("title" in node && typeof node.title === "string") node.title = node.title.replaceAll("\n", "\r\n");
    if ("alt" in node && typeof node.alt === "string") node.alt = node.alt.replaceAll("\n", "\r\n");
    if ("children" in node && Array.isArray(node.children)) pending.push(...(node.children as Node[]));
  }
  return tree;
}

/**
 * Whether a "]:" of the text is outside code, where it may end a link reference definition. Inside
 * code (often, in READMEs: `[key]: value`) it cannot, and the text is read as any other.
 */
function holdsDefinitionLike(tokens: readonly MarkdownItToken[], lines: readonly string[]): boolean {
  const inCode = new Uint8Array(lines.length);
  for (const token of tokens) {
    if ((token.type === "fence" || token.type === "code_block") && token.map)
      inCode.fill(1, token.map[0], token.map[1]);
  }
  return lines.some((line, i) => inCode[i] === 0 && line.includes("]:"));
}

export function fastMarkdownToMdast(markdown: string, remarkParse: RemarkParse): Root {
  if (markdown.includes("\r") && !CR_LF_TO_REMARK.test(markdown) && endsLinesWithCrLf(markdown)) {
    return withCrLf(fastMarkdownToMdast(markdown.replaceAll("\r\n", "\n"), (text) => remarkParse(text)));
  }
  if (ALWAYS_TO_REMARK.test(markdown)) return remarkParse(markdown);
  let tree: Root | null = null;
  try {
    tree = readFast(markdown, remarkParse);
  } catch (error) {
    // Nesting deeper than the fast reading's recursion reaches: remark reads it all.
    if (!(error instanceof RangeError)) throw error;
  }
  return tree ?? remarkParse(markdown);
}

function readFast(markdown: string, remarkParse: RemarkParse): Root {
  // A byte-order mark opening the text is not part of it.
  const text = markdown.charCodeAt(0) === 0xfeff ? markdown.slice(1) : markdown;
  // One further in would be taken for a byte-order mark where a piece of the text starts with it.
  if (text.includes("\ufeff")) return remarkParse(markdown);
  const { tokens, hasReferences } = parseWithMarkdownIt(text);
  if (hasReferences) return remarkParse(markdown);

  const lines = text.split("\n");
  if (text.includes("]:") && holdsDefinitionLike(tokens, lines)) return remarkParse(markdown);
  const children: RootContent[] = [];
  // Consecutive segments remark must read are read together, from their first line up to the next
  // segment (or the end of the text), empty lines included.
  let pendingFrom = -1;
  const flush = (untilLine: number) => {
    if (pendingFrom < 0) return;
    children.push(...remarkParse(lines.slice(pendingFrom, untilLine).join("\n")).children);
    pendingFrom = -1;
  };

  // A fence left open makes the readers disagree about the empty lines that follow: remark reads the
  // text from there on. So does a fence line that markdown-it takes for a row of a table (it looks
  // for tables first): remark starts a fence there, which may run on past the table.
  const openFence = tokens.findIndex(
    (token) =>
      (token.type === "fence" && !isClosedFence(token, lines)) ||
      (token.type === "table_open" &&
        lines.slice(token.map?.[0], token.map?.[1]).some((line) => FENCE_LINE.test(line))),
  );
  const ends = blockEnds(tokens);
  const segments = segmentsOf(tokens, ends, lines);
  const converted = segments.map((segment) => {
    if (openFence >= 0 && segment.end > openFence) return null;
    if (!segmentTokensTrusted(tokens, segment, lines)) return null;
    const nodes = blocksToMdast(tokens, segment.start, segment.end, ends);
    return holdsAutolinkLiteral(nodes) ? withAutolinkLiterals(nodes, tokens, segment.start, segment.end) : nodes;
  });
  for (let k = 1; k < segments.length; k += 1) {
    if (readTogetherWithPrevious(tokens, segments[k - 1], segments[k], lines)) {
      converted[k - 1] = null;
      converted[k] = null;
    }
  }
  segments.forEach((segment, k) => {
    const nodes = converted[k];
    if (nodes) {
      flush(segment.startLine);
      children.push(...nodes);
    } else if (pendingFrom < 0) {
      pendingFrom = segment.startLine;
    }
  });
  flush(lines.length);
  return { type: "root", children };
}
