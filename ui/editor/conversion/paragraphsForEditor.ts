import type { Element, ElementContent, Root, RootContent } from "hast";
import { FLOW_TAGS, HEADING_TAGS, isElement } from "./htmlElements";

// Paragraphs in the editor's form, so that a file opens as exactly what its saved Markdown opens as.
// Raw HTML produces nothing, and a paragraph that held only HTML (and white space or line breaks) is
// not shown either. The text of tight list items and of table cells is put in paragraphs of its
// own, where white space at its ends goes as it does in every other paragraph. (Line breaks are
// tidied where the document is read into the editor's schema, see schema/lineBreaks.ts.)

type Parent = Root | Element;

// The editor's blocks, and the containers raw HTML may leave around them.
const BLOCK_TAGS = new Set([...FLOW_TAGS, "div", "section"]);
/** Containers whose inline content the editor holds in paragraphs. */
const PARAGRAPH_HOLDERS = new Set(["li", "td", "th"]);
// The white space the editor's reading collapses (a no-break space is text).
const WHITE_SPACE = /^[ \t\r\n\f]*$/;

const isBlock = (node: RootContent | ElementContent) => isElement(node) && BLOCK_TAGS.has(node.tagName);

/** Inline content that shows nothing: white space, line breaks, empty marks and links. */
function showsNothing(node: ElementContent): boolean {
  if (node.type === "text") return WHITE_SPACE.test(node.value);
  if (node.type !== "element") return true;
  if (node.tagName === "br") return true;
  if (node.tagName === "img" || node.tagName === "input") return false;
  return node.children.every(showsNothing);
}

const isWhiteSpaceText = (node: ElementContent) => node.type === "text" && WHITE_SPACE.test(node.value);

/** Each run of inline content in a list item or cell put in a paragraph; white space between blocks goes. */
function wrapInlineRuns(holder: Element): void {
  if (!holder.children.some((child) => !isBlock(child) && !isWhiteSpaceText(child))) return;
  const children: ElementContent[] = [];
  let run: ElementContent[] = [];
  const endRun = () => {
    if (!run.every(isWhiteSpaceText)) children.push({ type: "element", tagName: "p", properties: {}, children: run });
    run = [];
  };
  for (const child of holder.children) {
    if (isBlock(child)) {
      endRun();
      children.push(child);
    } else {
      run.push(child);
    }
  }
  endRun();
  holder.children = children;
}

/** A paragraph or heading that shows nothing is emptied: white space, line breaks, empty marks. */
function emptyIfBlank(block: Element): void {
  if (block.children.every(showsNothing)) block.children = [];
}

const isEmptyParagraph = (node: RootContent | ElementContent) => isElement(node, "p") && node.children.length === 0;

/**
 * Drops empty paragraphs where the editor does not need one. A list item whose other blocks are not
 * paragraphs still opens with its empty one, and a quote, item or cell keeps one rather than none.
 */
function dropEmptyParagraphs(parent: Parent): void {
  if (!parent.children.some(isEmptyParagraph)) return;
  if (parent.type === "root") {
    parent.children = parent.children.filter((child) => !isEmptyParagraph(child));
    return;
  }
  const opening = parent.children.find((child) => child.type === "element");
  const next = parent.children.find(
    (child) => child !== opening && child.type === "element" && !isEmptyParagraph(child),
  );
  const openingNeeded = next === undefined || (parent.tagName === "li" && !isElement(next, "p"));
  parent.children = parent.children.filter((child) => !isEmptyParagraph(child) || (child === opening && openingNeeded));
}

function tidyParagraphs(tree: Root): void {
  // An explicit stack: documents may nest lists and quotes thousands of levels deep.
  const stack: Parent[] = [tree];
  while (stack.length > 0) {
    const parent = stack.pop()!;
    if (parent.type === "element" && PARAGRAPH_HOLDERS.has(parent.tagName)) wrapInlineRuns(parent);
    for (const child of parent.children) {
      if (child.type !== "element") continue;
      if (child.tagName === "p" || HEADING_TAGS.has(child.tagName)) emptyIfBlank(child);
      else stack.push(child);
    }
    dropEmptyParagraphs(parent);
  }
}

/** The step of the Markdown → HTML pipeline that brings paragraphs into the editor's form (see above). */
export function paragraphsForEditor() {
  return (tree: Root) => {
    tidyParagraphs(tree);
  };
}
