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
  return markdown.includes("\n") && !/\r(?!\n)|(?<!\r)\n/.test(markdown);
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
    if ("children" in node && Array.isArray(node.children))
      for (const child of node.children as Node[]) pending.push(child);
  }
  return tree;
}

/**
 * The lines of the text's link reference definitions at the top level: markdown-it gives them no
 * token, so they are the lines no top-level token covers that are not empty.
 */
function topLevelDefinitionLines(tokens: readonly MarkdownItToken[], lines: readonly string[]): Uint8Array {
  const covered = new Uint8Array(lines.length);
  for (const token of tokens) if (token.level === 0 && token.map) covered.fill(1, token.map[0], token.map[1]);
  return covered.map((isCovered, i) => (isCovered === 0 && !/^[ \t]*$/.test(lines[i]) ? 1 : 0));
}

/**
 * Whether a "]:" of the text may end a link reference definition that the fast reading does not
 * read as one: one outside code (often, in READMEs: `[key]: value`), outside the definitions found
 * at the top level, and not inside a block that cannot be one (a definition can only open a
 * paragraph, so a "]:" in a top-level paragraph that does not start with "[" counts neither; the
 * readers may end a paragraph in a list or quote, or raw HTML, at different lines, so one there counts).
 */
function holdsDefinitionLike(
  tokens: readonly MarkdownItToken[],
  lines: readonly string[],
  definitions: Uint8Array | null,
): boolean {
  const CAN_NOT = 1;
  const MAY = 2;
  const blocks = new Uint8Array(lines.length);
  tokens.forEach((token, i) => {
    if (!token.map || token.nesting === -1) return;
    if (token.type === "paragraph_open") {
      const opensLikeOne = tokens[i + 1]?.content.trimStart().startsWith("[");
      blocks.fill(token.level === 0 && !opensLikeOne ? CAN_NOT : MAY, token.map[0], token.map[1]);
    } else if (/^(?:fence|code_block|heading_open|table_open|hr)$/.test(token.type)) {
      blocks.fill(CAN_NOT, token.map[0], token.map[1]);
    }
  });
  return lines.some((line, i) => line.includes("]:") && definitions?.[i] !== 1 && blocks[i] !== CAN_NOT);
}

/**
 * The converted segments with the top-level definitions between them, each run of definition
 * lines read by remark; null where remark might read the lines around a run otherwise (a block
 * right after it, which could be the title of its last definition) or reads a run as more than
 * definitions.
 */
function withDefinitions(
  segments: readonly Segment[],
  converted: readonly RootContent[][],
  definitions: Uint8Array,
  lines: readonly string[],
  remarkParse: RemarkParse,
): RootContent[] | null {
  const children: RootContent[] = [];
  let k = 0;
  for (let line = 0; line < lines.length; line += 1) {
    if (definitions[line] !== 1) continue;
    let end = line;
    while (end < lines.length && definitions[end] === 1) end += 1;
    for (; k < segments.length && segments[k].startLine < line; k += 1) children.push(...converted[k]);
    if (k < segments.length && segments[k].startLine === end) return null;
    const read = remarkParse(lines.slice(line, end).join("\n")).children;
    if (read.some((node) => node.type !== "definition")) return null;
    children.push(...read);
    line = end;
  }
  for (; k < segments.length; k += 1) children.push(...converted[k]);
  return children;
}

/** Whether the fast reading reads the text as its line-feed form, the CRs put back after. */
export function readsAsLineFeeds(markdown: string): boolean {
  return markdown.includes("\r") && !CR_LF_TO_REMARK.test(markdown) && endsLinesWithCrLf(markdown);
}

export function fastMarkdownToMdast(markdown: string, remarkParse: RemarkParse): Root {
  if (readsAsLineFeeds(markdown)) {
    return withCrLf(fastMarkdownToMdast(markdown.replaceAll("\r\n", "\n"), remarkParse));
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
  const { tokens, hasReferences, unsureReferences } = parseWithMarkdownIt(text);
  if (unsureReferences) return remarkParse(markdown);
  const lines = text.split("\n");
  const definitions = hasReferences ? topLevelDefinitionLines(tokens, lines) : null;
  if (text.includes("]:") && holdsDefinitionLike(tokens, lines, definitions)) return remarkParse(markdown);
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
  // The references of one segment use definitions anywhere: remark reads such a text whole unless
  // every segment is read here.
  if (definitions) {
    if (converted.some((nodes) => nodes === null)) return remarkParse(markdown);
    const withThem = withDefinitions(segments, converted as RootContent[][], definitions, lines, remarkParse);
    return withThem ? { type: "root", children: withThem } : remarkParse(markdown);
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
