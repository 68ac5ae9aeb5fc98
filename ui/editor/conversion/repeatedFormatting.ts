import type { Nodes, Root, RootContent } from "mdast";

// Emphasis can nest thousands deep ("*****…a…*****"), deeper than the HTML step's recursion reaches.
// In the editor a text is emphasised or not: emphasis inside emphasis (strong inside strong,
// strikethrough inside strikethrough) adds nothing, so such inner spans are taken apart into their
// contents. The editor's HTML stays the same; only texts nested deeper than ordinary writing ever
// does are touched, so every other text keeps its HTML to the byte.

/** How deep a tree may nest before its repeated formatting is taken apart. */
export const FORMATTING_DEPTH_LIMIT = 64;

const FORMATTING = { emphasis: 1, strong: 2, delete: 4 } as const;

const formattingOf = (node: Nodes): number => FORMATTING[node.type as keyof typeof FORMATTING] ?? 0;

/** How deep a tree nests below its root, counted without recursion. */
export function depthOf(tree: Nodes): number {
  let deepest = 0;
  const pending: [Nodes, number][] = [[tree, 0]];
  for (let entry = pending.pop(); entry; entry = pending.pop()) {
    const [node, depth] = entry;
    deepest = Math.max(deepest, depth);
    if ("children" in node) for (const child of node.children) pending.push([child, depth + 1]);
  }
  return deepest;
}

/**
 * The tree with every emphasis, strong or strikethrough span inside one of its own kind replaced
 * by its contents, when the tree nests deeper than `depthLimit`; otherwise the tree as it is.
 */
export function flattenRepeatedFormatting(tree: Root, depthLimit = FORMATTING_DEPTH_LIMIT): Root {
  if (depthOf(tree) <= depthLimit) return tree;
  const parents: [Extract<Nodes, { children: unknown }>, number][] = [[tree, 0]];
  for (let entry = parents.pop(); entry; entry = parents.pop()) {
    const [parent, around] = entry;
    const kept: Nodes[] = [];
    // Children still to place, last first; a span taken apart puts its own children back here.
    const pending: Nodes[] = [...parent.children].reverse();
    for (let node = pending.pop(); node; node = pending.pop()) {
      const kind = formattingOf(node);
      if (kind & around && "children" in node) {
        for (let i = node.children.length - 1; i >= 0; i -= 1) pending.push(node.children[i]);
        continue;
      }
      kept.push(node);
      if ("children" in node) parents.push([node, around | kind]);
    }
    parent.children = kept as RootContent[];
  }
  return tree;
}
