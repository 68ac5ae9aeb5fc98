import type {
  AlignType,
  BlockContent,
  Code,
  Heading,
  LinkReference,
  List,
  ListItem,
  PhrasingContent,
  RootContent,
  Table,
  TableCell,
  TableRow,
} from "mdast";
import type { MarkdownItToken, ReferenceMeta } from "./markdownItParser";

// markdown-it's tokens as the syntax tree remark would build for the same text. Only what the HTML
// step reads is filled in: no positions, and a list's looseness on the list itself.

type Parent = { children: PhrasingContent[] };

/**
 * For every token, the index just past the block it opens (just past itself for any other token):
 * found in one pass, as searching from every opening token would take time in the square of the
 * depth for deeply nested lists.
 */
export function blockEnds(tokens: readonly MarkdownItToken[]): Int32Array {
  const ends = new Int32Array(tokens.length).fill(tokens.length);
  const open: number[] = [];
  tokens.forEach((token, i) => {
    if (token.nesting === 1) open.push(i);
    else if (token.nesting === -1 && open.length > 0) ends[open.pop()!] = i + 1;
    if (token.nesting !== 1) ends[i] = i + 1;
  });
  return ends;
}

function appendText(parent: Parent, value: string): void {
  const last = parent.children[parent.children.length - 1];
  if (last && last.type === "text") last.value += value;
  else parent.children.push({ type: "text", value });
}

/** A reference's fields as remark fills them in: its label as written, and the label normalised. */
function referenceOf(token: MarkdownItToken): Pick<LinkReference, "identifier" | "label" | "referenceType"> | null {
  const reference = (token.meta as ReferenceMeta | null)?.reference;
  if (!reference) return null;
  const normalized = reference.label
    .replace(/[\t\n\r ]+/g, " ")
    .replace(/^ | $/g, "")
    .toLowerCase()
    .toUpperCase();
  return { identifier: normalized.toLowerCase(), label: reference.label, referenceType: reference.type };
}

/** The plain text of phrasing content, as an image's description is read. */
function plainText(nodes: readonly PhrasingContent[]): string {
  let out = "";
  // A worklist in document order rather than recursion: emphasis may nest thousands deep.
  const pending = [...nodes].reverse();
  for (let node = pending.pop(); node; node = pending.pop()) {
    if ("value" in node) out += node.value;
    else if (node.type === "image") out += node.alt ?? "";
    else if ("children" in node) for (let i = node.children.length - 1; i >= 0; i -= 1) pending.push(node.children[i]);
  }
  return out;
}

export function inlineToMdast(tokens: readonly MarkdownItToken[]): PhrasingContent[] {
  const root: Parent = { children: [] };
  const stack: Parent[] = [root];
  const top = () => stack[stack.length - 1];
  const open = (node: PhrasingContent & Parent) => {
    top().children.push(node);
    stack.push(node);
  };
  for (const token of tokens) {
    switch (token.type) {
      case "text":
      case "text_special":
        appendText(top(), token.content);
        break;
      case "softbreak":
        appendText(top(), "\n");
        break;
      case "hardbreak":
        top().children.push({ type: "break" });
        break;
      case "code_inline":
        top().children.push({ type: "inlineCode", value: token.content });
        break;
      case "html_inline":
        top().children.push({ type: "html", value: token.content });
        break;
      case "em_open":
        open({ type: "emphasis", children: [] });
        break;
      case "strong_open":
        open({ type: "strong", children: [] });
        break;
      case "s_open":
        open({ type: "delete", children: [] });
        break;
      case "link_open": {
        const reference = referenceOf(token);
        open(
          reference
            ? { type: "linkReference", ...reference, children: [] }
            : { type: "link", url: token.attrGet("href") ?? "", title: token.attrGet("title"), children: [] },
        );
        break;
      }
      case "em_close":
      case "strong_close":
      case "s_close":
      case "link_close":
        stack.pop();
        break;
      case "image": {
        const alt = plainText(inlineToMdast(token.children ?? []));
        const reference = referenceOf(token);
        top().children.push(
          reference
            ? { type: "imageReference", ...reference, alt }
            : { type: "image", url: token.attrGet("src") ?? "", title: token.attrGet("title"), alt },
        );
        break;
      }
      default:
        throw new Error(`Unexpected inline token ${token.type}.`);
    }
  }
  return root.children;
}

const ALIGN: Record<string, AlignType> = {
  "text-align:left": "left",
  "text-align:center": "center",
  "text-align:right": "right",
};

function tableToMdast(tokens: readonly MarkdownItToken[], start: number, end: number): Table {
  const align: AlignType[] = [];
  const table: Table = { type: "table", align, children: [] };
  let row: TableRow | null = null;
  for (let i = start + 1; i < end - 1; i += 1) {
    const token = tokens[i];
    if (token.type === "tr_open") {
      row = { type: "tableRow", children: [] };
      table.children.push(row);
    } else if (token.type === "th_open" || token.type === "td_open") {
      if (table.children.length === 1) align.push(ALIGN[token.attrGet("style") ?? ""] ?? null);
      const cell: TableCell = { type: "tableCell", children: inlineToMdast(tokens[i + 1].children ?? []) };
      row!.children.push(cell);
    }
  }
  return table;
}

function codeValue(content: string): string {
  return content.endsWith("\n") ? content.slice(0, -1) : content;
}

/** A list is loose when markdown-it shows its paragraphs (it hides them in tight lists). */
function isLooseList(tokens: readonly MarkdownItToken[], start: number, end: number): boolean {
  const itemLevel = tokens[start].level + 2;
  for (let i = start + 1; i < end; i += 1) {
    const token = tokens[i];
    if (token.type === "paragraph_open" && token.level === itemLevel) return !token.hidden;
  }
  return false;
}

function listItemToMdast(tokens: readonly MarkdownItToken[], start: number, end: number, ends: Int32Array): ListItem {
  const item: ListItem = {
    type: "listItem",
    spread: false,
    checked: null,
    children: blocksToMdast(tokens, start + 1, end - 1, ends) as BlockContent[],
  };
  const first = tokens[start + 1];
  // "[ ] " or "[x] " opening the item's first paragraph makes it a task item.
  if (first?.type === "paragraph_open") {
    const check = /^\[([ xX])\](?:[ \t]|\n)/.exec(tokens[start + 2].content);
    const paragraph = item.children[0];
    if (check && paragraph.type === "paragraph") {
      item.checked = check[1] !== " ";
      const head = paragraph.children[0];
      if (head?.type === "text") {
        head.value = head.value.slice(4);
        if (head.value === "") paragraph.children.shift();
      }
    }
  }
  return item;
}

function listToMdast(tokens: readonly MarkdownItToken[], start: number, end: number, ends: Int32Array): List {
  const open = tokens[start];
  const ordered = open.type === "ordered_list_open";
  const list: List = {
    type: "list",
    ordered,
    start: ordered ? Number(open.attrGet("start") ?? 1) : null,
    spread: isLooseList(tokens, start, end),
    children: [],
  };
  for (let i = start + 1; i < end - 1;) {
    const close = ends[i];
    list.children.push(listItemToMdast(tokens, i, close, ends));
    i = close;
  }
  return list;
}

/**
 * The block tokens from `start` to `end` (a run of whole blocks) as syntax-tree blocks; `ends` is
 * `blockEnds(tokens)`.
 */
export function blocksToMdast(
  tokens: readonly MarkdownItToken[],
  start: number,
  end: number,
  ends: Int32Array = blockEnds(tokens),
): RootContent[] {
  const nodes: RootContent[] = [];
  for (let i = start; i < end;) {
    const token = tokens[i];
    const close = ends[i];
    switch (token.type) {
      case "paragraph_open":
        nodes.push({ type: "paragraph", children: inlineToMdast(tokens[i + 1].children ?? []) });
        break;
      case "heading_open":
        nodes.push({
          type: "heading",
          depth: Number(token.tag.slice(1)) as Heading["depth"],
          children: inlineToMdast(tokens[i + 1].children ?? []),
        });
        break;
      case "blockquote_open":
        nodes.push({ type: "blockquote", children: blocksToMdast(tokens, i + 1, close - 1, ends) as BlockContent[] });
        break;
      case "bullet_list_open":
      case "ordered_list_open":
        nodes.push(listToMdast(tokens, i, close, ends));
        break;
      case "table_open":
        nodes.push(tableToMdast(tokens, i, close));
        break;
      case "fence": {
        const info = token.info.trim();
        const space = info.search(/[ \t]/);
        const code: Code = {
          type: "code",
          lang: info === "" ? null : space < 0 ? info : info.slice(0, space),
          meta: space < 0 ? null : info.slice(space).trim() || null,
          value: codeValue(token.content),
        };
        nodes.push(code);
        break;
      }
      case "code_block":
        nodes.push({ type: "code", lang: null, meta: null, value: codeValue(token.content) });
        break;
      case "html_block":
        nodes.push({ type: "html", value: codeValue(token.content) });
        break;
      case "hr":
        nodes.push({ type: "thematicBreak" });
        break;
      default:
        throw new Error(`Unexpected block token ${token.type}.`);
    }
    i = close;
  }
  return nodes;
}
