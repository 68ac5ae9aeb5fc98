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

const remarkProcessor = unified()
  .use(remarkParse)
  .use(remarkGfm)
  .use(remarkRehype)
  .use(taskListsForEditor)
  .use(rehypeStringify)
  .freeze();

function readWithRemark(markdown: string): Root {
  return markdownReader.parse(markdown);
}

/**
 * Markdown (CommonMark with the GitHub extensions) to HTML. Raw HTML in the source produces nothing;
 * the text between inline tags stays. The result still has to go through the editor schema.
 */
export function markdownToHtml(markdown: string): string {
  const tree = fastMarkdownToMdast(markdown, readWithRemark);
  return htmlWriter.stringify(htmlWriter.runSync(tree));
}

/** The same conversion through remark alone: the reference the fast reading is held to. */
export function markdownToHtmlWithRemark(markdown: string): string {
  return String(remarkProcessor.processSync(markdown));
}
