import type { Definition, Nodes, RootContent } from "mdast";
import { isSafeLinkHref } from "../schema/linkAddresses";

// What a Markdown text holds that the formatted editor cannot keep: saved from the formatted
// editor, the text or meaning the user wrote there is gone. Only losses count; re-formatting
// (other bullets or emphasis markers, escapes, setext headings written with "#", definitions
// written inline) loses nothing. Found on the syntax tree the conversion reads anyway.

/** The kinds of content the formatted round trip loses. */
export type LossyKind =
  | "htmlBlocks"
  | "inlineHtml"
  | "htmlComments"
  | "footnotes"
  | "codeInfoText"
  | "linkTitles"
  | "tableAlignments"
  | "unusedDefinitions"
  | "scriptLinks";

/** How much of each kind a text holds. */
export type LossyContent = Readonly<Record<LossyKind, number>>;

/** A text that holds nothing the formatted editor loses. */
export const NO_LOSSY_CONTENT: LossyContent = Object.freeze({
  htmlBlocks: 0,
  inlineHtml: 0,
  htmlComments: 0,
  footnotes: 0,
  codeInfoText: 0,
  linkTitles: 0,
  tableAlignments: 0,
  unusedDefinitions: 0,
  scriptLinks: 0,
});

// The names the notice and the save question use, in the order they are listed.
const NAMES: readonly (readonly [LossyKind, string, string])[] = [
  ["htmlBlocks", "HTML block", "HTML blocks"],
  ["inlineHtml", "inline HTML tag", "inline HTML tags"],
  ["htmlComments", "HTML comment", "HTML comments"],
  ["footnotes", "footnote", "footnotes"],
  ["codeInfoText", "code block info text", "code block info texts"],
  ["linkTitles", "link title", "link titles"],
  ["tableAlignments", "table column alignment", "table column alignments"],
  ["unusedDefinitions", "unused link definition", "unused link definitions"],
  ["scriptLinks", "script link", "script links"],
];

/** Whether a text holds anything the formatted editor loses. */
export function hasLossyContent(content: LossyContent | null): content is LossyContent {
  return content !== null && NAMES.some(([kind]) => content[kind] > 0);
}

/** What is lost, counted: "3 HTML blocks, 2 footnotes". Empty when nothing is. */
export function describeLossyContent(content: LossyContent): string {
  return NAMES.filter(([kind]) => content[kind] > 0)
    .map(([kind, one, many]) => `${content[kind]} ${content[kind] === 1 ? one : many}`)
    .join(", ");
}

// Containers whose children are blocks: raw HTML directly inside them is an HTML block.
const BLOCK_PARENTS = new Set(["root", "blockquote", "listItem", "footnoteDefinition"]);

/**
 * Counts lossy content over the top-level blocks of a text, given piece by piece in order (a text
 * read in pieces is counted as the whole would be).
 */
export function createLossyCounter() {
  const counts: Record<LossyKind, number> = { ...NO_LOSSY_CONTENT };
  // By identifier, the definition a reference uses (the first one), and which are used by links.
  const definitions = new Map<string, Definition>();
  let duplicateDefinitions = 0;
  const usedByLink = new Set<string>();
  const usedByImage = new Set<string>();

  /** Counts one node; answers whether its children are worth looking into. */
  function count(node: Nodes, inBlock: boolean): boolean {
    switch (node.type) {
      case "html":
        if (node.value.startsWith("<!--")) counts.htmlComments += 1;
        else if (inBlock) counts.htmlBlocks += 1;
        else counts.inlineHtml += 1;
        return false;
      case "footnoteDefinition":
        counts.footnotes += 1;
        return true;
      case "code":
        if (node.meta) counts.codeInfoText += 1;
        return false;
      case "link":
        if (node.title) counts.linkTitles += 1;
        if (!isSafeLinkHref(node.url)) counts.scriptLinks += 1;
        return true;
      case "linkReference":
        usedByLink.add(node.identifier);
        return true;
      case "imageReference":
        usedByImage.add(node.identifier);
        return false;
      case "definition":
        if (definitions.has(node.identifier)) duplicateDefinitions += 1;
        else definitions.set(node.identifier, node);
        return false;
      case "table":
        counts.tableAlignments += node.align?.filter((align) => align !== null).length ?? 0;
        return true;
      default:
        return "children" in node;
    }
  }

  // A walk with a stack of its own: emphasis may nest tens of thousands deep.
  function walk(block: RootContent): void {
    const stack: [Nodes, boolean][] = [[block, true]];
    while (stack.length > 0) {
      const [node, inBlock] = stack.pop()!;
      if (!count(node, inBlock) || !("children" in node)) continue;
      const childInBlock = BLOCK_PARENTS.has(node.type);
      for (let i = node.children.length - 1; i >= 0; i -= 1) stack.push([node.children[i], childInBlock]);
    }
  }

  return {
    /** Counts the next top-level blocks of the text. */
    add(blocks: readonly RootContent[]): void {
      for (const block of blocks) walk(block);
    },
    /** What the blocks given so far hold. */
    result(): LossyContent {
      let unused = duplicateDefinitions;
      let titles = 0;
      let scripts = 0;
      for (const [identifier, definition] of definitions) {
        const byLink = usedByLink.has(identifier);
        if (!byLink && !usedByImage.has(identifier)) unused += 1;
        if (byLink && definition.title) titles += 1;
        if (byLink && !isSafeLinkHref(definition.url)) scripts += 1;
      }
      return {
        ...counts,
        linkTitles: counts.linkTitles + titles,
        scriptLinks: counts.scriptLinks + scripts,
        unusedDefinitions: unused,
      };
    },
  };
}
