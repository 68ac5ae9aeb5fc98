import rehypeParse from "rehype-parse";
import rehypeRemark from "rehype-remark";
import remarkGfm from "remark-gfm";
import remarkStringify from "remark-stringify";
import { unified } from "unified";
import { autolinkGuard } from "./autolinkGuard";
import { emptyTaskItems } from "./emptyTaskItems";
import { editorHtmlForMarkdown } from "./editorHtmlForMarkdown";
import { normalizeMarkdown } from "./normalizeMarkdown";

const processor = unified()
  .use(rehypeParse, { fragment: true })
  .use(editorHtmlForMarkdown)
  .use(rehypeRemark)
  .use(autolinkGuard)
  .use(emptyTaskItems)
  .use(remarkGfm)
  .use(remarkStringify, { bullet: "-", fences: true, listItemIndent: "one", strong: "*" })
  .freeze();

/** Editor HTML to canonical Markdown: the Markdown serialisation followed by the normalisation. */
export function htmlToMarkdown(editorHtml: string): string {
  const markdown = normalizeMarkdown(String(processor.processSync(editorHtml)));
  // A zero-width no-break space that opens the text would be read back as a byte-order mark and
  // dropped; written as a character reference it stays text.
  return markdown.startsWith("\ufeff") ? "&#xFEFF;" + markdown.slice(1) : markdown;
}
