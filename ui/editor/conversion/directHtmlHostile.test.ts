import { describe, expect, it } from "vitest";
import { HOSTILE_MARKDOWN } from "../../../bench/conversion/page/hostileMarkdown";
import { compareWriters, READERS, type Reader } from "./directHtmlComparison";
import { readWithRemark } from "./markdownToHtml";

// The HTML written in one walk is unified's for the hostile documents too: runs of delimiters,
// nesting deep enough to be flattened, huge lines, paragraphs, code blocks and tables.

function writtenAlike(name: string, read: Reader): boolean {
  const { written, difference } = compareWriters(HOSTILE_MARKDOWN[name](), read);
  expect(difference, name).toBeUndefined();
  return written;
}

/** Hostile documents that no reader opens (they nest too deeply for either, or take minutes). */
const UNREAD_HOSTILE = new Set([
  "50k >",
  "quote lines 3000 deep",
  "lists nested 5000 deep",
  "5000 - on a line",
  "5000 1. on a line",
]);

const REMARK_LINEAR_HOSTILE = [
  "50k *",
  "50k _",
  "25k a_",
  "50k [",
  "50k (",
  "[x]( 50k (",
  "25k [`",
  "50k `",
  "50k ` x",
  "25k `a",
  "backtick runs 1..300",
  "50k <",
  "25k <a",
  "25k <a ",
  "50k \\",
  "20k www.a",
  "20k a@b.c",
  "50k &",
  "quotes 3000 deep",
  "1 MB code block",
  "table 1000 columns",
];

describe("the HTML written in one walk", () => {
  it.each(Object.keys(HOSTILE_MARKDOWN).filter((name) => !UNREAD_HOSTILE.has(name)))(
    "is unified's for the hostile document %j read by the fast reading",
    (name) => {
      expect(writtenAlike(name, READERS[1][1])).toBe(true);
    },
    60_000,
  );

  it.each(REMARK_LINEAR_HOSTILE)("is unified's for the hostile document %j read by remark", (name) => {
    expect(writtenAlike(name, readWithRemark)).toBe(true);
  });
});
