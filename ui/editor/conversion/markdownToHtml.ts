import type { Root } from "mdast";
import rehypeStringify from "rehype-stringify";
import remarkGfm from "remark-gfm";
import remarkParse from "remark-parse";
import remarkRehype from "remark-rehype";
import { unified } from "unified";
import { fastMarkdownToMdast } from "./fastMarkdown/fastMarkdownToMdast";
import { taskListsForEditor } from "./taskListsForEditor";

const markdownReader = unified().use(remarkParse).use(remarkGfm).freeze();

const htmlWriter = unified().use(remarkRehype).use(taskListsForEditor).use(rehypeStringify).freeze();

function readWithRemark(markdown: string): Root {
  return markdownReader.parse(markdown);
}

function writeHtml(tree: Root): string {
  return htmlWriter.stringify(htmlWriter.runSync(tree));
}

/**
 * Markdown (CommonMark with the GitHub extensions) to HTML. Raw HTML in the source produces nothing;
 * the text between inline tags stays. The result still has to go through the editor schema.
 */
export function markdownToHtml(markdown: string): string {
  return writeHtml(fastMarkdownToMdast(markdown, readWithRemark));
}

/** The same conversion through remark alone: the reference the fast reading is held to. */
export function markdownToHtmlWithRemark(markdown: string): string {
  return writeHtml(readWithRemark(markdown));
}
