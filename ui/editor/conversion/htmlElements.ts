import type { Element, ElementContent, RootContent } from "hast";

// What the steps over the HTML syntax tree ask of its elements.

/** The heading tags h1 … h6. */
export const HEADING_TAGS: ReadonlySet<string> = new Set(["h1", "h2", "h3", "h4", "h5", "h6"]);

/** Whether a node is an element (of `tagName`, when given). */
export function isElement(node: RootContent | ElementContent, tagName?: string): node is Element {
  return node.type === "element" && (tagName === undefined || node.tagName === tagName);
}
