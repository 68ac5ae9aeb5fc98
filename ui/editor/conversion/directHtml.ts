import type {
  Blockquote,
  Code,
  Definition,
  Heading,
  List,
  ListItem,
  Nodes,
  PhrasingContent,
  Root,
  RootContent,
  Table,
  TableRow,
} from "mdast";
import { normalizeUri } from "micromark-util-sanitize-uri";
import { trimLines } from "trim-lines";
import { depthOf } from "./repeatedFormatting";

// The editor's HTML of a syntax tree, written in one walk: byte for byte what the unified path writes
// (remark-rehype, then task lists and paragraphs in the editor's form, then rehype-stringify with its
// defaults), without building the HTML tree in between. The HTML tree's rules are followed here as
// they play out in the text:
// - block children are joined by line feeds, and quotes, lists, tables and rows put one inside their
//   ends too; a tight list item holds its paragraphs' contents, a list holding task items is written
//   as task lists and plain lists of its runs of items, without line feeds between the items;
// - text loses the spaces and tabs at its inner line ends, and after a hard break the spaces and tabs
//   it starts with (or its element's first text does);
// - a paragraph or heading that shows nothing (white space, breaks, empty marks) is written empty, the
//   inline content of a list item or cell goes into paragraphs, and empty paragraphs go where the
//   editor does not need them (paragraphsForEditor.ts);
// - "<" and "&" in text, and NUL, quotes, "&" and "`" in attribute values, become hexadecimal
//   character references; void elements have no end tag.
// A tree holding anything else (footnotes, a reference without its definition, nodes carrying HTML
// data of their own, nodes out of their place) is not written here: the caller takes the unified path.

/** Thrown where the tree holds something this writer does not write; the whole tree goes the unified way. */
class NotWrittenHere extends Error {}

/** Thrown where the tree nests deeper than the walk may go before the tree is flattened. */
class TooDeep extends Error {}

/** A paragraph's content: its HTML and what the editor's paragraph rules ask of it. */
interface ParagraphContent {
  html: string;
  /** Whether it shows anything: a text other than white space, or an image. */
  shows: boolean;
  /** Whether it holds an element or a text other than white space (what puts it in a paragraph of its own). */
  inline: boolean;
}

/** What a block writes: HTML, a paragraph's content (a tight list item unwraps it), or nothing. */
type Written = string | ParagraphContent | undefined;

const EMPTY_PARAGRAPH = "<p></p>";
const NO_CONTENT: ParagraphContent = { html: "", shows: false, inline: false };
const LINE_FEED: ParagraphContent = { html: "\n", shows: false, inline: false };

// The white space the editor's reading collapses (paragraphsForEditor.ts); a no-break space is text.
const VISIBLE = /[^ \t\r\n\f]/;
const LINE_END = /[\n\r]/;
const TEXT_SPECIALS = /[<&]/;
const TEXT_SPECIALS_ALL = /[<&]/g;
const ATTRIBUTE_SPECIALS = /[\0"&'`]/;
const ATTRIBUTE_SPECIALS_ALL = /[\0"&'`]/g;
// Addresses of these characters only come through normalizeUri unchanged.
const PLAIN_ADDRESS = /^[!#$&-;=?-Z_a-z~]*$/;
const INLINE_CODE_LINE_END = /\r?\n|\r/g;
const WHITE_SPACE_RUN = /\s+/;

const hexReference = (character: string) => `&#x${character.charCodeAt(0).toString(16).toUpperCase()};`;

function escapeText(value: string): string {
  return TEXT_SPECIALS.test(value) ? value.replace(TEXT_SPECIALS_ALL, hexReference) : value;
}

function escapeAttribute(value: string): string {
  return ATTRIBUTE_SPECIALS.test(value) ? value.replace(ATTRIBUTE_SPECIALS_ALL, hexReference) : value;
}

const attribute = (name: string, value: string) => ` ${name}="${escapeAttribute(value)}"`;

const address = (url: unknown) => {
  if (typeof url !== "string") throw new NotWrittenHere();
  return PLAIN_ADDRESS.test(url) ? url : normalizeUri(url);
};

/** The spaces and tabs at the start of a text after a hard break go. */
function trimSpaceStart(value: string): string {
  let index = 0;
  for (let code = value.charCodeAt(0); code === 9 || code === 32; code = value.charCodeAt(index)) index += 1;
  return index === 0 ? value : value.slice(index);
}

/** Nodes whose data names HTML of their own are written by the unified path. */
function checkData(node: Nodes): void {
  const data = node.data;
  if (data !== undefined && ("hName" in data || "hProperties" in data || "hChildren" in data)) {
    throw new NotWrittenHere();
  }
}

const isParagraph = (written: Written): written is ParagraphContent =>
  written !== undefined && typeof written !== "string";

const paragraphHtml = (content: ParagraphContent) => (content.shows ? `<p>${content.html}</p>` : EMPTY_PARAGRAPH);

/**
 * Which blocks of a quote, list item or cell stay: an empty paragraph goes, unless it opens the
 * container and only empty paragraphs follow it or, in a list item, the next other block is not a
 * paragraph. `blocks` are the container's block children in order.
 */
function keptBlocks(blocks: readonly string[], listItem: boolean): boolean[] {
  const kept = blocks.map((block) => block !== EMPTY_PARAGRAPH);
  if (kept.every(Boolean)) return kept;
  let next = 1;
  while (next < blocks.length && blocks[next] === EMPTY_PARAGRAPH) next += 1;
  kept[0] = kept[0] || next === blocks.length || (listItem && !blocks[next].startsWith("<p>"));
  return kept;
}

/** Whether a list is written loose (its paragraphs as paragraphs), as remark-rehype decides. */
function isLoose(list: List): boolean {
  if (list.spread) return true;
  return list.children.some((item) =>
    item.spread === null || item.spread === undefined ? item.children.length > 1 : Boolean(item.spread),
  );
}

/** One walk's state: the definitions, found when a reference first needs them. */
class Writer {
  private definitions: Map<string, Definition> | undefined;
  /** Set when the inline content being written shows something. */
  private shows = false;
  /** Whether the last run of inline content written held an element or visible text. */
  private inline = false;

  /** `depthLimit`: how deep (the root at 0) a node may lie before the walk gives up with TooDeep. */
  constructor(
    private readonly tree: Root,
    private readonly depthLimit: number,
  ) {}

  /** The depth of the children of a node at `depth`, when the walk may go there. */
  private below(depth: number): number {
    if (depth + 1 > this.depthLimit) throw new TooDeep();
    return depth + 1;
  }

  root(): string {
    checkData(this.tree);
    let html = "";
    let first = true;
    const depth = this.tree.children.length > 0 ? this.below(0) : 1;
    for (const child of this.tree.children) {
      const written = this.flow(child, depth);
      if (written === undefined) continue;
      const block = isParagraph(written) ? paragraphHtml(written) : written;
      // Empty paragraphs go at the top level; the line feed between the blocks stays.
      html += (first ? "" : "\n") + (block === EMPTY_PARAGRAPH ? "" : block);
      first = false;
    }
    return html;
  }

  /** A block at `depth`. */
  private flow(node: RootContent, depth: number): Written {
    checkData(node);
    switch (node.type) {
      case "paragraph":
        return this.paragraphContent(node.children, depth);
      case "heading":
        return this.heading(node, depth);
      case "thematicBreak":
        return "<hr>";
      case "code":
        return this.code(node);
      case "blockquote":
        return this.blockquote(node, depth);
      case "list":
        return this.list(node, depth);
      case "table":
        return this.table(node, depth);
      case "html":
      case "definition":
        return undefined;
      default:
        throw new NotWrittenHere();
    }
  }

  private blocks(children: readonly RootContent[], depth: number): string[] {
    const blocks: string[] = [];
    if (children.length === 0) return blocks;
    const childDepth = this.below(depth);
    for (const child of children) {
      const written = this.flow(child, childDepth);
      if (written !== undefined) blocks.push(isParagraph(written) ? paragraphHtml(written) : written);
    }
    return blocks;
  }

  private blockquote(node: Blockquote, depth: number): string {
    const blocks = this.blocks(node.children, depth);
    const kept = keptBlocks(blocks, false);
    let html = "<blockquote>\n";
    for (let i = 0; i < blocks.length; i += 1) html += (kept[i] ? blocks[i] : "") + "\n";
    return html + "</blockquote>";
  }

  private heading(node: Heading, depth: number): string {
    const level = node.depth;
    if (!(level >= 1 && level <= 6 && Number.isInteger(level))) throw new NotWrittenHere();
    const content = this.paragraphContent(node.children, depth);
    return `<h${level}>${content.shows ? content.html : ""}</h${level}>`;
  }

  private code(node: Code): string {
    const language = node.lang ? node.lang.split(WHITE_SPACE_RUN)[0] : undefined;
    const classes = language === undefined ? "" : attribute("class", "language-" + language);
    return `<pre><code${classes}>${escapeText(node.value ? node.value + "\n" : "")}</code></pre>`;
  }

  private list(node: List, depth: number): string {
    for (const item of node.children) {
      if (item.type !== "listItem") throw new NotWrittenHere();
      checkData(item);
    }
    const loose = isLoose(node);
    const itemDepth = node.children.length > 0 ? this.below(depth) : depth;
    const items = node.children.map((item) => ({
      content: this.listItemContent(item, loose, itemDepth),
      checked: item.checked,
    }));
    const start = typeof node.start === "number" && node.start !== 1 ? node.start : undefined;
    if (start !== undefined && !Number.isSafeInteger(start)) throw new NotWrittenHere();
    const tag = node.ordered ? "ol" : "ul";
    const isTask = items.map((item) => typeof item.checked === "boolean");
    const taskItem = (i: number) =>
      `<li data-checked="${items[i].checked ? "true" : "false"}" data-type="taskItem">${items[i].content}</li>`;

    if (!isTask.some(Boolean)) {
      const startAttribute = start === undefined ? "" : attribute("start", String(start));
      let html = `<${tag}${startAttribute}>\n`;
      for (const item of items) html += `<li>${item.content}</li>\n`;
      return html + `</${tag}>`;
    }
    // Task items are written as task lists; the runs of plain items between them keep their numbers.
    let html = "";
    for (let runStart = 0, end = 1; runStart < items.length; runStart = end, end += 1) {
      while (end < items.length && isTask[end] === isTask[runStart]) end += 1;
      if (isTask[runStart]) {
        html += '<ul data-type="taskList">';
        for (let i = runStart; i < end; i += 1) html += taskItem(i);
        html += "</ul>";
        continue;
      }
      const first = (start ?? 1) + runStart;
      const runNumber = tag === "ol" ? (first === 1 ? undefined : first) : start;
      html += `<${tag}${runNumber === undefined ? "" : attribute("start", String(runNumber))}>`;
      for (let i = runStart; i < end; i += 1) html += `<li>${items[i].content}</li>`;
      html += `</${tag}>`;
    }
    return html;
  }

  /** The HTML inside a list item's element. */
  private listItemContent(item: ListItem, loose: boolean, depth: number): string {
    const results: (string | ParagraphContent)[] = [];
    const childDepth = item.children.length > 0 ? this.below(depth) : depth;
    for (const child of item.children) {
      const written = this.flow(child, childDepth);
      if (written !== undefined) results.push(written);
    }
    // A task item's checkbox goes into its first paragraph, made for it when the item opens otherwise.
    if (typeof item.checked === "boolean" && !isParagraph(results[0])) results.unshift(NO_CONTENT);

    // The item's children: blocks (HTML) and, between them, texts and inline content (line feeds
    // and the contents of a tight item's paragraphs).
    const pieces: (string | ParagraphContent)[] = [];
    for (let i = 0; i < results.length; i += 1) {
      const result = results[i];
      const paragraph = isParagraph(result);
      if (loose || i !== 0 || !paragraph) pieces.push(LINE_FEED);
      pieces.push(!paragraph ? result : loose ? paragraphHtml(result) : result);
    }
    const tail = results[results.length - 1];
    if (tail !== undefined && (loose || !isParagraph(tail))) pieces.push(LINE_FEED);

    const blocks: string[] = [];
    if (pieces.some((piece) => typeof piece !== "string" && piece.inline)) {
      // The inline content between blocks goes into paragraphs; white space between blocks goes.
      let run = { html: "", shows: false, inline: false };
      for (const piece of pieces) {
        if (typeof piece !== "string") {
          run.html += piece.html;
          run.shows ||= piece.shows;
          run.inline ||= piece.inline;
          continue;
        }
        if (run.inline) blocks.push(paragraphHtml(run));
        run = { html: "", shows: false, inline: false };
        blocks.push(piece);
      }
      if (run.inline) blocks.push(paragraphHtml(run));
      const kept = keptBlocks(blocks, true);
      return blocks.filter((_, i) => kept[i]).join("");
    }
    for (const piece of pieces) if (typeof piece === "string") blocks.push(piece);
    const kept = keptBlocks(blocks, true);
    let html = "";
    let block = 0;
    for (const piece of pieces) {
      if (typeof piece !== "string") html += piece.html;
      else if (kept[block++]) html += piece;
    }
    return html;
  }

  private table(node: Table, depth: number): string {
    const rowDepth = node.children.length > 0 ? this.below(depth) : depth;
    const rows = node.children.map((row, index) => {
      if (row.type !== "tableRow") throw new NotWrittenHere();
      checkData(row);
      return this.tableRow(row, index === 0 ? "th" : "td", node.align, rowDepth);
    });
    if (rows.length === 0) return "<table>\n</table>";
    let html = `<table>\n<thead>\n${rows[0]}\n</thead>\n`;
    if (rows.length > 1) html += `<tbody>\n${rows.slice(1).join("\n")}\n</tbody>\n`;
    return html + "</table>";
  }

  private tableRow(row: TableRow, tag: "th" | "td", align: Table["align"], depth: number): string {
    const count = align ? align.length : row.children.length;
    const cellDepth = row.children.length > 0 ? this.below(depth) : depth;
    // Cells past the table's columns are not written, but count for how deep the tree goes.
    for (let i = count; i < row.children.length; i += 1) {
      if (cellDepth + depthOf(row.children[i]) > this.depthLimit) throw new TooDeep();
    }
    let html = "<tr>\n";
    for (let i = 0; i < count; i += 1) {
      const cell = row.children[i];
      const alignment = align ? align[i] : undefined;
      html += `<${tag}${alignment ? attribute("align", alignment) : ""}>`;
      if (cell !== undefined) {
        if (cell.type !== "tableCell") throw new NotWrittenHere();
        checkData(cell);
        const content = this.paragraphContent(cell.children, cellDepth);
        html += content.inline ? paragraphHtml(content) : content.html;
      }
      html += `</${tag}>\n`;
    }
    return html + "</tr>";
  }

  /** The content of a paragraph, heading or cell at `depth`. */
  private paragraphContent(children: readonly PhrasingContent[], depth: number): ParagraphContent {
    this.shows = false;
    const html = this.phrasing(children, false, depth);
    return { html, shows: this.shows, inline: this.inline };
  }

  /**
   * The HTML of inline content. `trimFirstText`: the first node written, when it is a text, loses
   * the spaces and tabs it starts with (the content follows a hard break).
   */
  private phrasing(children: readonly PhrasingContent[], trimFirstText: boolean, depth: number): string {
    let html = "";
    let inline = false;
    let written = false;
    const childDepth = children.length > 0 ? this.below(depth) : depth;
    for (let i = 0; i < children.length; i += 1) {
      const node = children[i];
      checkData(node);
      const afterBreak = i > 0 && children[i - 1].type === "break";
      if (node.type === "text") {
        html += this.text(node.value, afterBreak || (trimFirstText && !written));
        inline ||= this.inline;
        written = true;
        continue;
      }
      if (node.type === "html") continue;
      written = true;
      inline = true;
      switch (node.type) {
        case "emphasis":
          html += `<em>${this.phrasing(node.children, afterBreak, childDepth)}</em>`;
          break;
        case "strong":
          html += `<strong>${this.phrasing(node.children, afterBreak, childDepth)}</strong>`;
          break;
        case "delete":
          html += `<del>${this.phrasing(node.children, afterBreak, childDepth)}</del>`;
          break;
        case "inlineCode":
          html += `<code>${this.text(node.value.replace(INLINE_CODE_LINE_END, " "), afterBreak, false)}</code>`;
          break;
        case "break":
          html += "<br>\n";
          break;
        case "link":
          html += `<a href="${escapeAttribute(address(node.url))}"${this.title(node.title)}>`;
          html += `${this.phrasing(node.children, afterBreak, childDepth)}</a>`;
          break;
        case "linkReference": {
          const definition = this.definition(node.identifier);
          html += `<a href="${escapeAttribute(address(definition.url || ""))}"${this.title(definition.title)}>`;
          html += `${this.phrasing(node.children, afterBreak, childDepth)}</a>`;
          break;
        }
        case "image":
          html += this.image(node.url, node.alt, node.title);
          break;
        case "imageReference": {
          const definition = this.definition(node.identifier);
          html += this.image(definition.url || "", node.alt, definition.title);
          break;
        }
        default:
          throw new NotWrittenHere();
      }
    }
    this.inline = inline;
    return html;
  }

  /** A text's HTML; sets `inline` to whether it is visible (and `shows`, when it is). */
  private text(value: string, trimStart: boolean, trimInnerLineEnds = true): string {
    let text = trimInnerLineEnds && LINE_END.test(value) ? trimLines(value) : value;
    if (trimStart) text = trimSpaceStart(text);
    this.inline = VISIBLE.test(text);
    if (this.inline) this.shows = true;
    return escapeText(text);
  }

  private title(title: string | null | undefined): string {
    return title === null || title === undefined ? "" : attribute("title", title);
  }

  private image(url: string, alt: string | null | undefined, title: string | null | undefined): string {
    this.shows = true;
    const altAttribute = alt === null || alt === undefined ? "" : attribute("alt", alt);
    return `<img src="${escapeAttribute(address(url))}"${altAttribute}${this.title(title)}>`;
  }

  /** The definition a reference uses: the first of its label in the tree, as remark-rehype finds it. */
  private definition(identifier: string): Definition {
    this.definitions ??= definitionsByLabel(this.tree);
    const definition = this.definitions.get(definitionLabel(identifier));
    if (definition === undefined) throw new NotWrittenHere();
    return definition;
  }
}

/** The key a reference's or a definition's identifier is looked up by. */
export const definitionLabel = (identifier: string): string => String(identifier).toUpperCase();

/** The first link definition of each label in a tree, wherever it stands: the one its references use. */
export function definitionsByLabel(tree: Root): Map<string, Definition> {
  const found = new Map<string, Definition>();
  const pending: Nodes[] = [tree];
  for (let node = pending.pop(); node; node = pending.pop()) {
    if (node.type === "definition") {
      const label = definitionLabel(node.identifier);
      if (!found.has(label)) found.set(label, node);
    } else if (node.type === "root" || node.type === "blockquote" || node.type === "list" || node.type === "listItem") {
      for (let i = node.children.length - 1; i >= 0; i -= 1) pending.push(node.children[i]);
    }
  }
  return found;
}

/**
 * The editor's HTML of a syntax tree, exactly as the unified path writes it after `flatten`:
 * a tree no deeper than `depthLimit` is one `flatten` leaves as it is, and is written as it is;
 * a deeper one is flattened first. Undefined for a tree holding something left to the unified path.
 */
export function writeHtmlDirectly(tree: Root, flatten: (tree: Root) => Root, depthLimit: number): string | undefined {
  try {
    try {
      return new Writer(tree, depthLimit).root();
    } catch (error) {
      if (!(error instanceof TooDeep)) throw error;
    }
    return new Writer(flatten(tree), Infinity).root();
  } catch (error) {
    if (error instanceof NotWrittenHere) return undefined;
    throw error;
  }
}
