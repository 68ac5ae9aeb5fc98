import type { Root as HastRoot } from "hast";
import type { Root as MdastRoot } from "mdast";
import rehypeParse from "rehype-parse";
import rehypeRemark, { type Options as RehypeRemarkOptions } from "rehype-remark";
import remarkGfm from "remark-gfm";
import remarkStringify, { type Options as RemarkStringifyOptions } from "remark-stringify";
import { unified } from "unified";
import { autolinkGuard } from "./autolinkGuard";
import { markdownNodeHandlers } from "./markdownNodesFromHtml";
import { emptyTaskItems } from "./emptyTaskItems";
import { prepareEditorHtml } from "./editorHtmlForMarkdown";
import { normalizeMarkdown } from "./normalizeMarkdown";

/** How Markdown is written: the serialiser's settings, with our rule for text. */
export const markdownWriting: RemarkStringifyOptions = {
  bullet: "-",
  fences: true,
  listItemIndent: "one",
  strong: "*",
  handlers: {
    text: (node, _parent, state, info) => {
      const safe = state.safe(node.value, info);
      // Inside "<…>" a backslash would be literal and break the autolink.
      return state.stack.includes("autolink") ? safe : escapeEveryUnderscore(safe);
    },
  },
};

/** How editor HTML is read into a Markdown tree: rehype-remark's settings. */
export const markdownReading: RehypeRemarkOptions = { handlers: markdownNodeHandlers };

// The pipeline is rehype-parse (as a fragment), editorHtmlForMarkdown, rehype-remark (with the
// handlers of markdownNodesFromHtml), autolinkGuard, emptyTaskItems, remark-gfm and remark-stringify.
// Its steps are called one after the other rather than through `processSync`, whose bookkeeping
// costs about a quarter of the time on the small texts of single blocks; the processor only
// provides the parser and the serialiser with their settings.
const processor = unified()
  .use(rehypeParse, { fragment: true })
  .use(remarkGfm)
  .use(remarkStringify, markdownWriting)
  .freeze();
const toMarkdownTree = rehypeRemark(markdownReading) as unknown as (tree: HastRoot) => MdastRoot;
const guardAutolinks = autolinkGuard();
const keepEmptyTaskItems = emptyTaskItems();

/**
 * An underscore in text is always escaped, inside words too ("snake\_case"), so the saved text never
 * depends on a reader's intraword-emphasis rules. The input is already escaped text: a backslash and
 * the character after it are kept together.
 */
function escapeEveryUnderscore(escaped: string): string {
  if (!escaped.includes("_")) return escaped;
  let out = "";
  for (let i = 0; i < escaped.length; i += 1) {
    const ch = escaped[i];
    if (ch === "\\" && i + 1 < escaped.length) {
      out += ch + escaped[i + 1];
      i += 1;
    } else {
      out += ch === "_" ? "\\_" : ch;
    }
  }
  return out;
}

/** The Markdown serialisation of editor HTML, before the line clean-up. */
export function htmlToRawMarkdown(editorHtml: string): string {
  const html = processor.parse(editorHtml);
  prepareEditorHtml(html);
  const markdown = toMarkdownTree(html);
  guardAutolinks(markdown);
  keepEmptyTaskItems(markdown);
  return processor.stringify(markdown);
}

/** Serialised Markdown to its canonical text. */
export function finishCanonicalMarkdown(raw: string): string {
  return withoutLeadingByteOrderMark(normalizeMarkdown(raw));
}

/**
 * A zero-width no-break space that opens the text would be read back as a byte-order mark and
 * dropped; written as a character reference it stays text.
 */
export function withoutLeadingByteOrderMark(markdown: string): string {
  return markdown.startsWith("\ufeff") ? "&#xFEFF;" + markdown.slice(1) : markdown;
}

/** Editor HTML to canonical Markdown: the Markdown serialisation followed by the normalisation. */
export function htmlToMarkdown(editorHtml: string): string {
  return finishCanonicalMarkdown(htmlToRawMarkdown(editorHtml));
}
