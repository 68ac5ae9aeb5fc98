import type { Definition, Nodes, Root, RootContent } from "mdast";
import rehypeStringify from "rehype-stringify";
import remarkGfm from "remark-gfm";
import remarkParse from "remark-parse";
import remarkRehype, { defaultHandlers, type Options as RemarkRehypeOptions } from "remark-rehype";
import { unified } from "unified";
import { BLOCK_NESTING_LIMIT, flattenDeepBlocks } from "./deepBlocks";
import { definitionLabel, definitionsByLabel, writeHtmlDirectly } from "./directHtml";
import { fastMarkdownToMdast } from "./fastMarkdown/fastMarkdownToMdast";
import { independentPieces } from "./fastMarkdown/independentPieces";
import type { createLossyCounter } from "./lossyContent";
import { paragraphsForEditor } from "./paragraphsForEditor";
import { FORMATTING_DEPTH_LIMIT, flattenRepeatedFormatting } from "./repeatedFormatting";
import { taskListsForEditor } from "./taskListsForEditor";

const markdownReader = unified().use(remarkParse).use(remarkGfm).freeze();

type TableRowHandler = typeof defaultHandlers.tableRow;

/**
 * remark-rehype's table row, without its search for the row among all rows of the table (which
 * took time in the square of the rows: 1.2 s for 100,000): only whether the row is the first one
 * counts, so the row is handed over in a table of itself and the first row.
 */
const tableRowInLinearTime: TableRowHandler = (state, node, parent) => {
  if (parent?.type !== "table") return defaultHandlers.tableRow(state, node, parent);
  const first = parent.children[0];
  return defaultHandlers.tableRow(state, node, { ...parent, children: first === node ? [node] : [first, node] });
};
const htmlWriting: RemarkRehypeOptions = { handlers: { tableRow: tableRowInLinearTime } };

const htmlWriter = unified()
  .use(remarkRehype, htmlWriting)
  .use(taskListsForEditor)
  .use(paragraphsForEditor)
  .use(rehypeStringify)
  .freeze();

/** The syntax tree remark reads from a Markdown text. */
export function readWithRemark(markdown: string): Root {
  return markdownReader.parse(markdown);
}

const flattened = (tree: Root) => flattenRepeatedFormatting(flattenDeepBlocks(tree));
// A tree no deeper than this is one both flattening steps leave as it is.
const UNFLATTENED_DEPTH = Math.min(BLOCK_NESTING_LIMIT, FORMATTING_DEPTH_LIMIT);

/**
 * The HTML of a syntax tree, as the editor's schema reads it: written in one walk, or by the
 * unified path for a tree that walk leaves to it (footnotes, say); the same HTML either way.
 */
export function writeHtml(tree: Root): string {
  return writeHtmlInOneWalk(tree) ?? writeHtmlWithUnified(tree);
}

/** The HTML of a syntax tree written in one walk (`directHtml.ts`); undefined for a tree left to unified. */
export function writeHtmlInOneWalk(tree: Root): string | undefined {
  return writeHtmlDirectly(tree, flattened, UNFLATTENED_DEPTH);
}

/** The same HTML through the unified path alone (remark-rehype, the editor's steps, rehype-stringify). */
export function writeHtmlWithUnified(tree: Root): string {
  return htmlWriter.stringify(htmlWriter.runSync(flattened(tree)));
}

// The first piece read and the first part written when a text is read in parts.
const FIRST_PIECE_CHARS = 16_000;
const FIRST_PART_BLOCKS = 25;

/** Counts what the formatted editor loses, on the syntax tree read for the HTML. */
export type LossyCounter = ReturnType<typeof createLossyCounter>;

/** The syntax tree of a text, its blocks also counted by `lossy` when given. */
function readCounted(markdown: string, lossy?: LossyCounter): Root {
  const tree = fastMarkdownToMdast(markdown, readWithRemark);
  lossy?.add(tree.children);
  return tree;
}

/**
 * Markdown (CommonMark with the GitHub extensions) to HTML. Raw HTML in the source produces nothing;
 * the text between inline tags stays. The result still has to go through the editor schema.
 */
export function markdownToHtml(markdown: string, lossy?: LossyCounter): string {
  return writeHtml(readCounted(markdown, lossy));
}

/** The definitions the references in these blocks use. */
function definitionsUsedIn(blocks: readonly RootContent[], byLabel: Map<string, Definition>): Definition[] {
  const used = new Set<Definition>();
  const pending: Nodes[] = [...blocks];
  for (let node = pending.pop(); node; node = pending.pop()) {
    if (node.type === "linkReference" || node.type === "imageReference") {
      const definition = byLabel.get(definitionLabel(node.identifier));
      if (definition) used.add(definition);
    }
    if ("children" in node) for (const child of node.children) pending.push(child);
  }
  return [...used];
}

/**
 * The same HTML, handed out in parts of whole top-level blocks as it is written, so a reader can
 * start on the first part while the rest is still being written. `onPart` gets every part but the
 * last, which is returned; joined with line breaks the parts are exactly `markdownToHtml`'s HTML.
 * The first piece read and the first part are small, so that the reader starts at once; later ones
 * grow to `charsPerPiece` and `blocksPerPart`. A text with link definitions is read whole (they serve
 * references anywhere) and each part written with those its references use; one with footnotes is
 * written at once (their notes follow the last block).
 */
export function markdownToHtmlInParts(
  markdown: string,
  onPart: (html: string) => void,
  lossy?: LossyCounter,
  blocksPerPart = 200,
  charsPerPiece = 200_000,
): string {
  const hasDefinitions = markdown.includes("]:");
  if (hasDefinitions && markdown.includes("[^")) return writeHtml(readCounted(markdown, lossy));
  let partSize = Math.min(blocksPerPart, FIRST_PART_BLOCKS);
  /** Hands out parts of the blocks while more than a part is left; answers the blocks left. */
  const handOut = (blocks: RootContent[], write: (children: RootContent[]) => string): RootContent[] => {
    let start = 0;
    while (start + partSize < blocks.length) {
      onPart(write(blocks.slice(start, start + partSize)));
      start += partSize;
      partSize = Math.min(blocksPerPart, partSize * 2);
    }
    return blocks.slice(start);
  };
  if (hasDefinitions) {
    const tree = readCounted(markdown, lossy);
    const byLabel = definitionsByLabel(tree);
    const withDefinitions = (children: RootContent[]) =>
      writeHtml({ type: "root", children: [...definitionsUsedIn(children, byLabel), ...children] });
    return withDefinitions(handOut(tree.children, withDefinitions));
  }
  const alone = (children: RootContent[]) => writeHtml({ type: "root", children });
  // Read a piece at a time, so the first parts go out before the whole text is read.
  let blocks: RootContent[] = [];
  for (const piece of independentPieces(markdown, charsPerPiece, FIRST_PIECE_CHARS)) {
    blocks = handOut(blocks.concat(readCounted(piece, lossy).children), alone);
  }
  return alone(blocks);
}

/** The same conversion through remark and unified alone: the reference the fast paths are held to. */
export function markdownToHtmlWithRemark(markdown: string): string {
  return writeHtmlWithUnified(readWithRemark(markdown));
}
