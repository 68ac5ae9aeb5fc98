import { codeTextForMarkdown } from "../markdownNodesFromHtml";
import { columnWidths, tableLine, tableRule } from "./tableLayout";

// The Markdown of one unit of editor HTML (a top-level block, or a run of adjacent lists), written
// directly for the plain forms that make up most documents: paragraphs and headings of ordinary text
// with emphasis, strong text, code and simple links; single-paragraph quotes; simple lists and task
// lists; fenced code; tables of such text. The result is exactly what the full HTML → Markdown pipeline writes;
// anything outside these forms answers null and goes through that pipeline.

interface HtmlElement {
  tag: string;
  attrs: Record<string, string>;
  children: HtmlNode[];
}
type HtmlNode = HtmlElement | string;

const VOID_TAGS = new Set(["br", "hr", "img", "input", "col"]);
const TOKEN = /<(\/?)([a-z][a-z0-9]*)((?:\s+[a-z-]+(?:="[^"]*")?)*)\s*>|([^<]+)/gy;
const ATTRIBUTE = /([a-z-]+)(?:="([^"]*)")?/g;
const ENTITY = /&(amp|lt|gt|quot|nbsp);/g;
const ENTITY_TEXT: Record<string, string> = { amp: "&", lt: "<", gt: ">", quot: '"', nbsp: "\u00a0" };

const decode = (text: string) =>
  text.includes("&") ? text.replace(ENTITY, (_, name: string) => ENTITY_TEXT[name]) : text;

/**
 * Parses the well-formed HTML the editor writes; null for anything else. `childStarts`, when given,
 * gets where each element at the top starts.
 */
function parseEditorHtml(html: string, childStarts?: number[]): HtmlElement | null {
  const root: HtmlElement = { tag: "#root", attrs: {}, children: [] };
  const stack: HtmlElement[] = [root];
  let at = 0;
  while (at < html.length) {
    TOKEN.lastIndex = at;
    const match = TOKEN.exec(html);
    if (!match) return null;
    at = TOKEN.lastIndex;
    const top = stack[stack.length - 1];
    if (match[4] !== undefined) {
      if (match[4].includes("&") && /&(?!(?:amp|lt|gt|quot|nbsp);)/.test(match[4])) return null;
      top.children.push(decode(match[4]));
    } else if (match[1] === "/") {
      if (top.tag !== match[2]) return null;
      stack.pop();
    } else {
      const attrs: Record<string, string> = {};
      for (const [, name, value] of match[3].matchAll(ATTRIBUTE)) attrs[name] = decode(value ?? "");
      const element: HtmlElement = { tag: match[2], attrs, children: [] };
      if (stack.length === 1) childStarts?.push(match.index);
      top.children.push(element);
      if (!VOID_TAGS.has(match[2])) stack.push(element);
    }
  }
  return stack.length === 1 ? root : null;
}

class NotPlain extends Error {}
const notPlain = (): never => {
  throw new NotPlain();
};

// Text the serialiser writes as it is: letters, digits, single spaces and a few marks that are
// never escaped in the middle of a line.
const PLAIN_TEXT = /^[\p{L}\p{N} ,;?'"().:/%$=]+$/u;
const RISKY_TEXT = / {2}|:\/|www\./i;
const URL = /^(?:https?:\/\/)?[A-Za-z0-9/?#=%._~+-]+$/;
const CODE_TEXT = /^[^`\n|]+$/;
const ALNUM = /[\p{L}\p{N}]/u;

function elements(node: HtmlElement): HtmlElement[] {
  return node.children.map((child) => (typeof child === "string" ? notPlain() : child));
}

function plainText(value: string): string {
  if (!PLAIN_TEXT.test(value) || RISKY_TEXT.test(value)) notPlain();
  return value;
}

/** Emphasis and strong text hold plain text that begins and ends with a letter or digit. */
function markedText(node: HtmlElement): string {
  if (node.children.length !== 1 || typeof node.children[0] !== "string") notPlain();
  const text = plainText(node.children[0] as string);
  if (!ALNUM.test(text[0]) || !ALNUM.test(text[text.length - 1])) notPlain();
  return text;
}

function inline(nodes: readonly HtmlNode[]): string {
  let out = "";
  nodes.forEach((node, index) => {
    if (typeof node === "string") {
      out += plainText(node);
      return;
    }
    // Marks sit between spaces, ordinary punctuation or letters and digits. A mark's text begins
    // and ends with a letter or digit, and "*" may open and close between two of those, so the
    // serialiser writes the mark as it is, also inside a word ("un*usual*ly", "**bold**er").
    const before = index > 0 ? nodes[index - 1] : null;
    const after = index + 1 < nodes.length ? nodes[index + 1] : null;
    if (typeof before === "string" && !/[ (\p{L}\p{N}]$/u.test(before)) notPlain();
    if (typeof after === "string" && !/^[ .,;:?)\p{L}\p{N}]/u.test(after)) notPlain();
    if (before !== null && typeof before !== "string") notPlain();
    switch (node.tag) {
      case "strong":
        out += `**${markedText(node)}**`;
        break;
      case "em":
        out += `*${markedText(node)}*`;
        break;
      case "code": {
        const value = node.children.length === 1 ? node.children[0] : null;
        if (typeof value !== "string" || !CODE_TEXT.test(value) || /^ | $/.test(value)) notPlain();
        out += "`" + value + "`";
        break;
      }
      case "a": {
        const href = node.attrs.href ?? "";
        if (node.attrs.title !== undefined || !URL.test(href)) notPlain();
        const text = markedText(node);
        if (text === href) notPlain();
        out += `[${text}](${href})`;
        break;
      }
      default:
        notPlain();
    }
  });
  return out;
}

/** A block's inline content: not empty, not opening with what could start another block. */
function blockInline(nodes: readonly HtmlNode[]): string {
  const text = inline(nodes);
  if (text === "" || /^[ \d=:]|[ ]$/.test(text)) notPlain();
  return text;
}

/** The content of an element that holds exactly one paragraph. */
function singleParagraph(node: HtmlElement): string {
  const [paragraph, ...rest] = elements(node);
  if (!paragraph || rest.length > 0 || paragraph.tag !== "p") notPlain();
  return blockInline(paragraph.children);
}

/**
 * `otherMarker`: the list follows another list that used this list's usual marker, so the serialiser
 * writes it with the other one ("*" for "-", ")" for "."), or the two would read back as one list.
 */
function list(node: HtmlElement, otherMarker = false): string {
  const isTaskList = node.attrs["data-type"] === "taskList";
  if (
    node.tag === "ol" &&
    (isTaskList || (node.attrs.start !== undefined && !/^(?:0|[1-9]\d{0,5})$/.test(node.attrs.start)))
  )
    notPlain();
  const start = node.tag === "ol" && node.attrs.start !== undefined ? Number(node.attrs.start) : 1;
  const bullet = otherMarker ? "*" : "-";
  const items = elements(node).map((item, index) => {
    if (item.tag !== "li") notPlain();
    const text = singleParagraph(item);
    if (isTaskList) {
      if (item.attrs["data-type"] !== "taskItem") notPlain();
      return `${bullet} [${item.attrs["data-checked"] === "true" ? "x" : " "}] ${text}`;
    }
    if (item.attrs["data-type"] !== undefined) notPlain();
    return node.tag === "ol" ? `${start + index}${otherMarker ? ")" : "."} ${text}` : `${bullet} ${text}`;
  });
  if (items.length === 0) notPlain();
  return items.join("\n\n") + "\n";
}

function codeBlock(node: HtmlElement): string {
  const [code, ...rest] = elements(node);
  if (!code || rest.length > 0 || code.tag !== "code" || code.children.length > 1) notPlain();
  const value = (code.children[0] ?? "") as string;
  if (typeof value !== "string" || /`|~~~/.test(value) || value.trim() === "") notPlain();
  const language =
    code.attrs.class === undefined ? "" : (/^language-([A-Za-z0-9+#.-]+)$/.exec(code.attrs.class)?.[1] ?? notPlain());
  return "```" + language + "\n" + codeTextForMarkdown(value) + "\n```\n";
}

/**
 * A table cell's Markdown. A cell is one line of the table: what would start another block at the
 * start of a line ("1.", "=", ":") is text there, and the serialiser leaves it as it is; an empty
 * cell writes nothing. Spaces at either end are dropped by the pipeline, so they are turned away.
 */
function cellText(cell: HtmlElement): string {
  const [paragraph, ...rest] = elements(cell);
  if (!paragraph || rest.length > 0 || paragraph.tag !== "p") notPlain();
  const text = inline(paragraph.children);
  if (/^ | $/.test(text)) notPlain();
  return text;
}

/** The cells' Markdown of table rows; `firstRow` is the first row's place in its table (row 0 is the header). */
function rowCells(rows: readonly HtmlElement[], firstRow: number): string[][] {
  return rows.map((row, index) => {
    if (row.tag !== "tr" || Object.keys(row.attrs).length > 0) notPlain();
    return elements(row).map((cell) => {
      if (cell.tag !== (firstRow + index === 0 ? "th" : "td")) notPlain();
      if (
        Object.entries(cell.attrs).some(
          ([name, value]) => !((name === "colspan" || name === "rowspan") && value === "1"),
        )
      )
        notPlain();
      return cellText(cell);
    });
  });
}

/**
 * The cells' Markdown of a run of table rows (`<tr>` elements one after the other) when every cell
 * is plain, else null; `firstRow` is the first row's place in its table, `rowStarts` gets where
 * each row starts in the HTML.
 */
export function tableRowCells(rowsHtml: string, firstRow: number, rowStarts: number[]): string[][] | null {
  const root = parseEditorHtml(rowsHtml, rowStarts);
  if (!root) return null;
  try {
    return rowCells(elements(root), firstRow);
  } catch (error) {
    if (error instanceof NotPlain) return null;
    throw error;
  }
}

function table(node: HtmlElement): string {
  const [body, ...rest] = elements(node);
  if (!body || rest.length > 0 || body.tag !== "tbody") notPlain();
  const rows = rowCells(elements(body), 0);
  const columns = rows[0]?.length ?? 0;
  if (columns === 0 || rows.some((row) => row.length !== columns)) notPlain();
  const widths = columnWidths(rows);
  return (
    [tableLine(rows[0], widths), tableRule(widths), ...rows.slice(1).map((row) => tableLine(row, widths))].join("\n") +
    "\n"
  );
}

function block(node: HtmlElement): string {
  if (Object.keys(node.attrs).length > 0 && !["ul", "ol", "table"].includes(node.tag)) notPlain();
  switch (node.tag) {
    case "p":
      return blockInline(node.children) + "\n";
    case "h1":
    case "h2":
    case "h3":
    case "h4":
    case "h5":
    case "h6":
      return "#".repeat(Number(node.tag[1])) + " " + blockInline(node.children) + "\n";
    case "blockquote":
      return "> " + singleParagraph(node) + "\n";
    case "ul":
    case "ol":
      return list(node);
    case "pre":
      return codeBlock(node);
    case "hr":
      return "***\n";
    case "table":
      if (Object.keys(node.attrs).length > 0) notPlain();
      return table(node);
    default:
      return notPlain();
  }
}

/**
 * A run of adjacent lists, joined by an empty line. A list whose usual marker is the one the list
 * before it was written with takes the other marker; a list of the other kind keeps its own.
 */
function listRun(lists: readonly HtmlNode[]): string {
  let lastMarker: string | null = null;
  const written = lists.map((node) => {
    if (typeof node === "string" || (node.tag !== "ul" && node.tag !== "ol")) return notPlain();
    const usual = node.tag === "ol" ? "." : "-";
    const other = usual === lastMarker;
    lastMarker = other ? (usual === "." ? ")" : "*") : usual;
    return list(node, other);
  });
  return written.join("\n");
}

/** The raw Markdown of one conversion unit when it is one of the plain forms, else null. */
export function fastBlockMarkdown(unitHtml: string): string | null {
  const root = parseEditorHtml(unitHtml);
  if (!root || root.children.length === 0) return null;
  try {
    if (root.children.length > 1) return listRun(root.children);
    const [only] = root.children;
    return typeof only === "string" ? null : block(only);
  } catch (error) {
    if (error instanceof NotPlain) return null;
    throw error;
  }
}
