import type { BlockContent, Blockquote, DefinitionContent, List, ListItem, Nodes, Root } from "mdast";

// Quotes and list items can nest thousands deep ("> > > …", lists indented further on every line),
// deeper than the HTML step's recursion reaches and deeper than a browser's HTML parser builds
// elements (it stops nesting at 512). Inside the quote or list item at the limit, quotes and lists
// nested further are taken apart into their blocks, in order: every text stays, only the nesting
// past the limit goes. A list item at the limit that then holds several blocks is marked spread, so
// its paragraphs stay apart instead of running together. Trees of ordinary depth are not touched.

/** How many quotes and list items, one inside the other, a tree keeps. */
export const BLOCK_NESTING_LIMIT = 100;

type Flow = BlockContent | DefinitionContent;

const isContainer = (node: Nodes) => node.type === "blockquote" || node.type === "listItem";
/** Nodes whose children are blocks (or list items): the only ones the walk goes into. */
const holdsBlocks = (node: Nodes): node is Root | Blockquote | List | ListItem =>
  node.type === "root" || node.type === "list" || isContainer(node);

/** The blocks of a run of blocks with every quote and list in it replaced by the blocks inside. */
function withoutContainers(blocks: readonly Flow[]): Flow[] {
  const out: Flow[] = [];
  const pending: Nodes[] = [...blocks].reverse();
  for (let node = pending.pop(); node; node = pending.pop()) {
    if (holdsBlocks(node) && node.type !== "root") {
      for (let i = node.children.length - 1; i >= 0; i -= 1) pending.push(node.children[i]);
    } else out.push(node as Flow);
  }
  return out;
}

/**
 * The tree with the quotes and lists inside every quote or list item nested `limit` deep taken
 * apart into their blocks; a tree that nests no deeper is returned as it is.
 */
export function flattenDeepBlocks(tree: Root, limit = BLOCK_NESTING_LIMIT): Root {
  const pending: [Nodes, number][] = [[tree, 0]];
  for (let entry = pending.pop(); entry; entry = pending.pop()) {
    const [node, depth] = entry;
    if (!holdsBlocks(node)) continue;
    if (depth === limit && (node.type === "blockquote" || node.type === "listItem")) {
      if (!node.children.some(holdsBlocks)) continue;
      node.children = withoutContainers(node.children);
      if (node.type === "listItem" && node.children.length > 1) node.spread = true;
      continue;
    }
    for (const child of node.children) pending.push([child, depth + (isContainer(child) ? 1 : 0)]);
  }
  return tree;
}
