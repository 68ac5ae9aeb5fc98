import type { Element, ElementContent, Root, Text } from "hast";
import { FLOW_TAGS, HEADING_TAGS, isElement } from "./htmlElements";

// Brings editor HTML into the shape the Markdown serialiser understands:
// - a task item gets a leading checkbox, which makes it a "[x] " / "[ ] " list item;
// - a table cell holding more than one paragraph (or a list, quote, code block, nested table) is
//   flattened to one line of inline content, its blocks separated by a space, list items keeping a
//   short marker ("- ", "2. ", "[x] ") and code blocks becoming code spans. A Markdown table cell
//   holds one line only; this keeps the table one table and keeps the texts apart.

type Parent = Root | Element;

function text(value: string): Text {
  return { type: "text", value };
}

function textContent(node: ElementContent): string {
  if (node.type === "text") return node.value;
  if (node.type === "element") return node.children.map(textContent).join("");
  return "";
}

function addCheckbox(item: Element): void {
  const checked = item.properties.dataChecked === "true";
  const box: Element = { type: "element", tagName: "input", properties: { type: "checkbox", checked }, children: [] };
  item.children = [box, ...item.children];
}

/** The inline pieces of a run of blocks, one array per non-empty block. */
function inlineSegments(nodes: ElementContent[]): ElementContent[][] {
  const segments: ElementContent[][] = [];
  let inline: ElementContent[] = [];
  const flushInline = () => {
    if (inline.some((n) => n.type !== "text" || n.value.trim() !== "")) segments.push(inline);
    inline = [];
  };
  for (const node of nodes) {
    if (!isElement(node) || !FLOW_TAGS.has(node.tagName)) {
      if (node.type !== "comment") inline.push(node);
      continue;
    }
    flushInline();
    segments.push(...blockSegments(node));
  }
  flushInline();
  return segments;
}

function blockSegments(block: Element): ElementContent[][] {
  const tag = block.tagName;
  if (tag === "p" || HEADING_TAGS.has(tag)) return inlineSegments(block.children).length ? [block.children] : [];
  if (tag === "hr") return [];
  if (tag === "pre") {
    const code = textContent(block).replace(/\n+$/, "").replace(/\n/g, " ");
    return code.trim() === "" ? [] : [[{ type: "element", tagName: "code", properties: {}, children: [text(code)] }]];
  }
  if (tag === "ul" || tag === "ol") {
    const start = typeof block.properties.start === "number" ? block.properties.start : 1;
    const items = block.children.filter((c): c is Element => isElement(c, "li"));
    return items.map((item, index) => {
      const marker =
        item.properties.dataType === "taskItem"
          ? item.properties.dataChecked === "true"
            ? "[x] "
            : "[ ] "
          : tag === "ol"
            ? `${start + index}. `
            : "- ";
      return [text(marker), ...joinSegments(inlineSegments(item.children))];
    });
  }
  // Quotes, nested tables, rows and cells: their blocks in order.
  return inlineSegments(block.children);
}

function joinSegments(segments: ElementContent[][]): ElementContent[] {
  const out: ElementContent[] = [];
  segments.forEach((segment, index) => {
    if (index > 0) out.push(text(" "));
    out.push(...segment);
  });
  return out;
}

function needsFlattening(cell: Element): boolean {
  const blocks = cell.children.filter((c) => !(c.type === "text" && c.value.trim() === ""));
  return !(blocks.length === 0 || (blocks.length === 1 && isElement(blocks[0], "p")));
}

function flattenCell(cell: Element): void {
  cell.children = [
    { type: "element", tagName: "p", properties: {}, children: joinSegments(inlineSegments(cell.children)) },
  ];
}

export function prepareEditorHtml(tree: Root): void {
  const stack: Parent[] = [tree];
  while (stack.length > 0) {
    const parent = stack.pop()!;
    for (const child of parent.children) {
      if (child.type !== "element") continue;
      if (child.tagName === "li" && child.properties.dataType === "taskItem") addCheckbox(child);
      // Markdown numbers lists from 0 at the least; a pasted list from below 0 is written from 1.
      if (child.tagName === "ol" && typeof child.properties.start === "number" && child.properties.start < 0) {
        delete child.properties.start;
      }
      if ((child.tagName === "td" || child.tagName === "th") && needsFlattening(child)) {
        flattenCell(child);
        continue;
      }
      stack.push(child);
    }
  }
}

export function editorHtmlForMarkdown() {
  return (tree: Root) => {
    prepareEditorHtml(tree);
  };
}
