import type { RootContent } from "mdast";
import { AUTOLINK_LITERAL } from "./autolinkLiterals";
import { CODE_OVER_LINES, MAX_NESTING, type MarkdownItToken } from "./markdownItParser";

// Where markdown-it and remark are known to read a text differently, or where the difference is too
// fine to be sure of, a segment is left to remark. Everything here errs on the side of remark: a
// segment it turns away costs time, never a different result.

/**
 * Blocks nested deeper than this go to remark (markdown-it stops nesting at its limit). Emphasis
 * nests without limit in both readers, and nothing else nests inline.
 */
const MAX_LEVEL = MAX_NESTING - 100;
/** Blocks nested deeper than this are trusted only in lists whose lines all sit where they belong. */
const PLAIN_LEVEL = 12;

// A link or image title written empty: markdown-it drops it, remark keeps an empty title.
const EMPTY_TITLE = /\s(?:""|''|\(\))\s*\)/;
// A link or image title in parentheses: the readers differ on the parentheses it may hold.
const PARENTHESIZED_TITLE = /\]\([^\s()]*\s+\(/;
// The start of an item that the task-list extension reads as a check box...
const CHECK_LIKE = /^\[[\s xX]\]/;
// ...and the forms both readers agree on.
const CHECK_SAFE = /^\[[ xX]\](?:[ \t]+\S|\n)/;
// White space other than spaces, tabs and line ends: markdown-it trims it off paragraphs and cells.
const OTHER_WHITE_SPACE = /[^\S \t\n]/;
const LEADING_TAB = /^[ ]{0,3}\t|^[ \t]*\t/m;
const INDENTED_TAG = /^ {4,}</m;

/**
 * Whether the readers may pair backticks differently after a "[": where a run is left without a
 * closing run of its length, markdown-it reads the other backticks of the line as text too (it keeps
 * what it found while looking for the link's end), and a backtick in a link's destination is taken
 * out of the pairs by the link. A backslash before a backtick counts as an unclosed run: erring towards
 * remark.
 */
function backticksMayPairApart(content: string): boolean {
  if (content.includes("\\`") || /\]\([^)]*`/.test(content)) return true;
  const runs = Array.from(content.matchAll(/`+/g), (match) => match[0].length);
  // The next run of the same length after each run.
  const next = new Array<number>(runs.length);
  const seen = new Map<number, number>();
  for (let i = runs.length - 1; i >= 0; i -= 1) {
    next[i] = seen.get(runs[i]) ?? -1;
    seen.set(runs[i], i);
  }
  for (let i = 0; i < runs.length; i = next[i] + 1) if (next[i] < 0) return true;
  return false;
}

/** How the strikethrough rules of both readers class a character next to a run of tildes. */
function tildeNeighbour(char: string | undefined): "space" | "punctuation" | "other" {
  if (char === undefined || /[ \t\n]/.test(char)) return "space";
  return /[!-/:-@[-`{-~]/.test(char) ? "punctuation" : "other";
}

/**
 * Whether the tildes of an inline text are read alike by both readers: single tildes after white
 * space or at the start, which can open a strikethrough but never close one (remark reads single
 * tildes, markdown-it does not), and pairs of tildes that open and close by turns, in a text
 * without emphasis marks (the readers nest the two differently), brackets, code or escapes. Both judge
 * an opening and a closing pair by the same rule; their neighbours must be ASCII, which both class
 * alike. A table cell's text has the cell's border on either side.
 */
function tildesReadAlike(content: string, inTableCell: boolean): boolean {
  if (inTableCell && (content.startsWith("~") || content.endsWith("~"))) return false;
  let pairs = false;
  let open = false;
  for (const run of content.matchAll(/~+/g)) {
    const before = content[run.index - 1];
    const after = content[run.index + run[0].length];
    if (/[*_\\]/.test(before ?? "") || /[*_]/.test(after ?? "")) return false;
    if (/[^\0-\x7f]/.test((before ?? "") + (after ?? ""))) return false;
    const [previous, next] = [tildeNeighbour(before), tildeNeighbour(after)];
    if (run[0].length === 1) {
      if (previous !== "space") return false;
      continue;
    }
    if (run[0].length !== 2) return false;
    pairs = true;
    const opens = next === "other" || (next === "punctuation" && previous !== "other");
    const closes = previous === "other" || (previous === "punctuation" && next !== "other");
    if (opens === closes) {
      if (opens) return false;
      continue;
    }
    if (opens === open) return false;
    open = opens;
  }
  return !open && !(pairs && /[[\]`<*_]/.test(content));
}

/** Whether an inline token holds a code span that runs over a line end (an image's description too). */
function holdsCodeOverLines(inline: MarkdownItToken): boolean {
  const pending = [...(inline.children ?? [])];
  for (let token = pending.pop(); token; token = pending.pop()) {
    if (token.meta === CODE_OVER_LINES) return true;
    if (token.children) pending.push(...token.children);
  }
  return false;
}

/** One run of top-level blocks with no empty line between them. */
export interface Segment {
  /** Token range. */
  start: number;
  end: number;
  /** Line range. */
  startLine: number;
  endLine: number;
}

/** Whether a fence ends with its closing line (the readers keep different empty lines in an open one). */
export function isClosedFence(token: MarkdownItToken, lines: readonly string[]): boolean {
  const last = token.map ? lines[token.map[1] - 1] : undefined;
  const closing = last === undefined ? null : /^[ \t>]*(`{3,}|~{3,})[ \t]*$/.exec(last);
  return (
    closing !== null &&
    closing[1][0] === token.markup[0] &&
    closing[1].length >= token.markup.length &&
    token.map![1] - token.map![0] >= 2
  );
}

const isBlank = (line: string | undefined) => line === undefined || /^[ \t]*$/.test(line);

/**
 * remark does not start a list numbered other than 1 right after indented code or a paragraph, also
 * inside a quote or list that opens there. `index` is the token right after the code.
 */
function startsListRemarkSkips(tokens: readonly MarkdownItToken[], index: number): boolean {
  for (let i = index; i < tokens.length && tokens[i].nesting === 1; i += 1) {
    const token = tokens[i];
    if (token.type === "ordered_list_open" && String(token.attrGet("start") ?? 1) !== "1") return true;
    if (
      token.type !== "blockquote_open" &&
      token.type !== "bullet_list_open" &&
      token.type !== "list_item_open" &&
      token.type !== "ordered_list_open"
    )
      return false;
  }
  return false;
}

/** A line indented by four columns or more. */
const INDENTED_AS_CODE = /^(?: {4}|[ ]{0,3}\t)/;

const LIST_MARKER = /^(\d{1,9}[.)]|[-*+])(?=[ ]|$)( *)/;

/** The columns where the content of the list items opening this line starts. */
function itemContentColumns(line: string): number[] {
  const columns: number[] = [];
  let at = 0;
  for (;;) {
    while (line[at] === " " || line[at] === ">") at += 1;
    const marker = LIST_MARKER.exec(line.slice(at));
    if (!marker) return columns;
    const spaces = marker[2].length;
    at += marker[1].length + (spaces >= 5 || spaces === 0 ? 1 : spaces);
    columns.push(at);
  }
}

/**
 * Whether every line of a list starts exactly where its level does: an item at its parent item's
 * content column or at its previous sibling's marker, any other line at its item's content column,
 * one space after every marker. Both readers nest such lists alike at any depth.
 */
function isRegularlyIndentedList(lines: readonly string[]): boolean {
  const markers: number[] = [];
  const contents: number[] = [];
  for (const line of lines) {
    if (line.trim() === "") continue;
    if (line.includes("\t")) return false;
    const indent = line.length - line.trimStart().length;
    const marker = LIST_MARKER.exec(line.slice(indent));
    if (!marker) {
      if (indent !== contents[contents.length - 1]) return false;
      continue;
    }
    if (marker[2].length !== 1) return false;
    while (markers.length > 0 && indent < markers[markers.length - 1]) {
      markers.pop();
      contents.pop();
    }
    if (markers.length > 0 && indent === markers[markers.length - 1]) {
      markers.pop();
      contents.pop();
    } else if (indent !== (contents[contents.length - 1] ?? 0)) return false;
    markers.push(indent);
    contents.push(indent + marker[1].length + 1);
  }
  return true;
}

/** The columns of a line's leading spaces and tabs (a tab moves to the next multiple of four). */
function indentColumns(line: string): number {
  let column = 0;
  for (const ch of line) {
    if (ch === " ") column += 1;
    else if (ch === "\t") column += 4 - (column % 4);
    else break;
  }
  return column;
}

/**
 * The readers differ on lines indented by four or more spaces that fall short of a list item's
 * content (lazy lines, indented code right after the list).
 */
function hasLineShortOfItemContent(lines: readonly string[], following: readonly string[] = []): boolean {
  let widest = 0;
  for (const line of lines) widest = Math.max(widest, ...itemContentColumns(line));
  if (widest < 5) return false;
  return [...lines, ...following].some((line) => {
    const indent = indentColumns(line);
    return indent >= 4 && indent < widest && line.trim() !== "" && itemContentColumns(line).length === 0;
  });
}

/** The opening token of a segment's last top-level block. */
function lastTopLevelBlock(tokens: readonly MarkdownItToken[], segment: Segment): MarkdownItToken | undefined {
  let last: MarkdownItToken | undefined;
  const level = tokens[segment.start].level;
  for (let i = segment.start; i < segment.end; i += 1) {
    if (tokens[i].level === level && tokens[i].nesting >= 0) last = tokens[i];
  }
  return last;
}

/** Whether the tokens from `at` open a list whose first item is empty or has nothing on its marker's line. */
function opensWithEmptyItem(tokens: readonly MarkdownItToken[], at: number, lines: readonly string[]): boolean {
  const item = tokens[at + 1];
  if (!tokens[at]?.type.endsWith("list_open") || item?.type !== "list_item_open") return false;
  if (tokens[at + 2]?.type === "list_item_close") return true;
  return item.map !== null && /^[ \t>]*(?:[*+-]|\d{1,9}[.)])[ \t]*$/.test(lines[item.map[0]] ?? "");
}

/**
 * Whether a segment must be read by remark together with the one before it: indented lines right
 * after a list with wide item markers, anything after a list ending in an empty item, and an empty
 * list item opening the segment.
 */
export function readTogetherWithPrevious(
  tokens: readonly MarkdownItToken[],
  previous: Segment,
  segment: Segment,
  lines: readonly string[],
): boolean {
  // Indented code right after a list: remark lets a list that does not start at 1 follow the code
  // there, and reads it as a paragraph when it reads the code without the list before it.
  if (
    tokens[segment.start].type === "code_block" &&
    lastTopLevelBlock(tokens, previous)?.type.endsWith("list_open") &&
    startsListRemarkSkips(tokens, segment.start + 1)
  )
    return true;
  // An empty list item opening the segment (or a quote opening it): how remark reads the marker
  // depends on the block before.
  const first = tokens[segment.start].type === "blockquote_open" ? segment.start + 1 : segment.start;
  if (opensWithEmptyItem(tokens, first, lines)) return true;
  let last = previous.endLine - 1;
  while (last > previous.startLine && isBlank(lines[last])) last -= 1;
  // A list that does not start at 1 after a line indented as far as code: remark reads it as a
  // paragraph after indented code, which the line may be for remark where it is not for markdown-it
  // (the end of a list item that remark did not start).
  if (INDENTED_AS_CODE.test(lines[last]) && startsListRemarkSkips(tokens, segment.start)) return true;
  if (!lastTopLevelBlock(tokens, previous)?.type.endsWith("list_open")) return false;
  // A list ending in an empty item: markdown-it ends the list at the empty lines after it, remark
  // goes on with the items after them.
  if (/^[ \t>]*(?:[*+-]|\d{1,9}[.)])[ \t]*$/.test(lines[last])) return true;
  if (!INDENTED_AS_CODE.test(lines[segment.startLine])) return false;
  return hasLineShortOfItemContent(
    lines.slice(previous.startLine, previous.endLine),
    lines.slice(segment.startLine, segment.endLine),
  );
}

export function segmentTokensTrusted(
  tokens: readonly MarkdownItToken[],
  segment: Segment,
  lines: readonly string[],
): boolean {
  const text = lines.slice(segment.startLine, segment.endLine).join("\n");
  const first = tokens[segment.start];
  const isLoneTopFence =
    first.type === "fence" && segment.end === segment.start + 1 && /^(`{3,}|~{3,})/.test(lines[segment.startLine]);
  if (!isLoneTopFence && (LEADING_TAB.test(text) || OTHER_WHITE_SPACE.test(text))) return false;
  // A tag on a line indented as far as code: the readers differ on whether it continues a list item
  // as HTML, as text or starts code.
  if (!isLoneTopFence && INDENTED_TAG.test(text)) return false;
  const segmentLines = lines.slice(segment.startLine, segment.endLine);
  if (tokens[segment.start].type.endsWith("list_open") && hasLineShortOfItemContent(segmentLines)) return false;

  if (tokens[segment.start - 1]?.type === "code_block" && startsListRemarkSkips(tokens, segment.start)) return false;
  let deep = false;
  // The quotes and list items the token is in, innermost last.
  const containers: string[] = [];
  for (let i = segment.start; i < segment.end; i += 1) {
    const token = tokens[i];
    if (token.level > MAX_LEVEL) return false;
    if (token.type === "blockquote_open" || token.type === "list_item_open") containers.push(token.type);
    if (token.type === "blockquote_close" || token.type === "list_item_close") containers.pop();
    // In a quote, remark misses a quoted blank line after a list nested in an item, and reads the
    // outer list as tight where markdown-it reads it as loose.
    if (
      token.type.endsWith("list_open") &&
      containers.at(-1) === "list_item_open" &&
      containers.includes("blockquote_open")
    )
      return false;
    if (token.level > PLAIN_LEVEL && !deep) {
      deep = true;
      if (!tokens[segment.start].type.endsWith("list_open") || !isRegularlyIndentedList(segmentLines)) return false;
    }
    switch (token.type) {
      case "inline":
        if (EMPTY_TITLE.test(token.content) || PARENTHESIZED_TITLE.test(token.content)) return false;
        // A tag opening a later line of a paragraph in a list or quote: written there lazily (without the
        // container's marks), remark reads it as HTML after the container.
        if (token.level > 1 && /\n[ \t]*</.test(token.content)) return false;
        if (
          token.content.includes("~") &&
          !tildesReadAlike(token.content, /^t[hd]_open$/.test(tokens[i - 1]?.type ?? ""))
        )
          return false;
        if (token.content.includes("[") && token.content.includes("`") && backticksMayPairApart(token.content))
          return false;
        // markdown-it judges the characters around * and _ by UTF-16 unit, remark by code point: they
        // disagree next to characters beyond the basic plane (emoji and other symbols).
        if (/[\ud800-\udfff]/.test(token.content) && /[*_]/.test(token.content)) return false;
        // Code spans running over indented lines, or over a line end after spaces, keep different spaces,
        // and so do code spans running over lines inside a list or quote.
        if ((token.level > 1 || /\n[ \t]|[ \t]\n/.test(token.content)) && holdsCodeOverLines(token)) return false;
        // An image's description read from a code span over lines keeps the line end in remark.
        if (token.content.includes("![") && holdsCodeOverLines(token)) return false;
        break;
      case "list_item_open": {
        const next = tokens[i + 1];
        const inline = tokens[i + 2];
        if (next?.type === "paragraph_open" && CHECK_LIKE.test(inline.content) && !CHECK_SAFE.test(inline.content))
          return false;
        // An item opening with an empty item ("* *"): remark reads the inner marker as text.
        if (next?.type.endsWith("list_open") && tokens[i + 3]?.type === "list_item_close") return false;
        break;
      }
      case "code_block":
        // After indented code remark reads an empty item's marker as text; right after a quote it ends
        // indented code at every line.
        if (startsListRemarkSkips(tokens, i + 1) || opensWithEmptyItem(tokens, i + 1, lines)) return false;
        if (tokens[i - 1]?.type === "blockquote_close") return false;
        break;
      case "blockquote_open":
        // A quote opening with an empty list item: after a paragraph remark reads the marker as text.
        if (
          tokens[i + 1]?.type.endsWith("list_open") &&
          tokens[i + 2]?.type === "list_item_open" &&
          tokens[i + 3]?.type === "list_item_close"
        )
          return false;
        break;
      case "paragraph_close":
        if (tokens[i + 1]?.map && !isBlank(lines[tokens[i + 1].map![0] - 1]) && startsListRemarkSkips(tokens, i + 1))
          return false;
        break;
      case "html_block":
        // Raw HTML inside a quote or list: the readers end it at different lines.
        if (token.level > 0) return false;
        break;
      case "fence":
        if (/[&\\]/.test(token.info)) return false;
        break;
      case "table_open": {
        if (token.level !== 0 || i !== segment.start || text.includes("\\|")) return false;
        const [from, to] = token.map ?? [0, 0];
        for (let line = from; line < to; line += 1) {
          if (!lines[line].includes("|") || /^ {0,3}(?:[#>*+`~<]|-(?!-*\s*\|)|\d{1,9}[.)])/.test(lines[line]))
            return false;
        }
        break;
      }
      default:
        break;
    }
  }
  return true;
}

/** Whether the converted blocks hold text the autolink extension could read as a link. */
export function holdsAutolinkLiteral(nodes: readonly RootContent[]): boolean {
  // A worklist rather than recursion: emphasis may nest thousands deep.
  const pending = [...nodes];
  for (let node = pending.pop(); node; node = pending.pop()) {
    if (node.type === "text" && AUTOLINK_LITERAL.test(node.value)) return true;
    if (node.type === "image" && AUTOLINK_LITERAL.test(node.alt ?? "")) return true;
    if ("children" in node) for (const child of node.children) pending.push(child);
  }
  return false;
}
