import type { Root } from "mdast";
import { fastMarkdownToMdast } from "./fastMarkdown/fastMarkdownToMdast";
import { readWithRemark, writeHtml, writeHtmlInOneWalk, writeHtmlWithUnified } from "./markdownToHtml";

// For tests: the HTML written in one walk set beside the unified path's, for the trees of both readers.

/** A way to read Markdown into a syntax tree. */
export type Reader = (markdown: string) => Root;

/** The two readers, by name. */
export const READERS: [string, Reader][] = [
  ["remark", readWithRemark],
  ["the fast reading", (markdown) => fastMarkdownToMdast(markdown, readWithRemark)],
];

/** Where two HTML texts first differ, with some text around it; undefined when they are the same. */
function difference(actual: string, expected: string): string | undefined {
  if (actual === expected) return undefined;
  let at = 0;
  while (actual[at] === expected[at]) at += 1;
  const around = (text: string) => JSON.stringify(text.slice(Math.max(0, at - 80), at + 80));
  return `at ${at}: ${around(actual)} instead of ${around(expected)}`;
}

/**
 * The text's tree written both ways: whether the walk wrote it itself, and where `writeHtml` differs
 * from unified (undefined: nowhere). Both flatten the tree the same way, in place, and neither
 * changes it otherwise, so they share one tree.
 */
export function compareWriters(markdown: string, read: Reader): { written: boolean; difference?: string } {
  const tree = read(markdown);
  const direct = writeHtmlInOneWalk(tree);
  const reference = writeHtmlWithUnified(tree);
  return { written: direct !== undefined, difference: difference(direct ?? writeHtml(tree), reference) };
}
