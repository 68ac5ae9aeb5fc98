import rehypeStringify from "rehype-stringify";
import remarkRehype from "remark-rehype";
import { unified } from "unified";
import { describe, expect, it } from "vitest";
import { readWithRemark, writeHtml } from "./markdownToHtml";
import { paragraphsForEditor } from "./paragraphsForEditor";
import { taskListsForEditor } from "./taskListsForEditor";

// The HTML step replaces remark-rehype's table rows with a faster form of the same: its HTML must
// be remark-rehype's own.

const reference = unified()
  .use(remarkRehype)
  .use(taskListsForEditor)
  .use(paragraphsForEditor)
  .use(rehypeStringify)
  .freeze();

describe("the HTML of tables", () => {
  it.each([
    "| a | b |\n| - | - |\n| 1 | 2 |\n| 3 | 4 |\n",
    "| a |\n| :-: |\n",
    "| a | b | c |\n| :- | -: | - |\n| 1 |\n| 1 | 2 | 3 | 4 |\n| *x* | `y` | [z](u) |\n",
    "| a | a |\n| - | - |\n| a | a |\n| a | a |\n\n| b |\n| - |\n| b |\n",
  ])("is remark-rehype's for %j", (markdown) => {
    const tree = readWithRemark(markdown);
    const expected = String(reference.stringify(reference.runSync(structuredClone(tree))));
    expect(writeHtml(tree)).toBe(expected);
  });
});
