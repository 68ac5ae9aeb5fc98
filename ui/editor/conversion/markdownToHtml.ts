import rehypeStringify from "rehype-stringify";
import remarkGfm from "remark-gfm";
import remarkParse from "remark-parse";
import remarkRehype from "remark-rehype";
import { unified } from "unified";
import { taskListsForEditor } from "./taskListsForEditor";

const processor = unified()
  .use(remarkParse)
  .use(remarkGfm)
  .use(remarkRehype)
  .use(taskListsForEditor)
  .use(rehypeStringify)
  .freeze();

/**
 * Markdown (CommonMark with the GitHub extensions) to HTML. Raw HTML in the source produces nothing;
 * the text between inline tags stays. The result still has to go through the editor schema.
 */
export function markdownToHtml(markdown: string): string {
  return String(processor.processSync(markdown));
}
