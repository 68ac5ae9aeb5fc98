import type { Element, ElementContent, RootContent } from "hast";

// What the steps over the HTML syntax tree ask of its elements.

/** The heading tags h1 … h6. */
export const HEADING_TAGS: ReadonlySet<string> = new Set(["h1", "h2", "h3", "h4", "h5", "h6"]);

/** The block elements of the editor's HTML: paragraphs, headings, lists, quotes, code, tables and rules. */
export const FLOW_TAGS: ReadonlySet<string> = new Set([
  "p",
  "ul",
  "ol",
  "li",
  "blockquote",
  "pre",
  "table",
  "thead",
  "tbody",
  "tr",
  "td",
  "th",
  "hr",
  ...HEADING_TAGS,
]);

/** Whether a node is an element (of `tagName`, when given). */
export function isElement(node: RootContent | ElementContent, tagName?: string): node is Element {
  return node.type === "element" && (tagName === undefined || node.tagName === tagName);
}
