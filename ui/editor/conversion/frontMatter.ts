// Front matter: a block of YAML ("---") or TOML ("+++") that opens a file and is closed by the same
// marker line. The formatted editor has no place for it (it would read as a rule and a heading), so
// it never reaches the conversion: it is kept byte for byte, line ends included, and written back
// in front of the canonical Markdown of the rest.

/** A file's text split into its front matter (empty when it has none) and the Markdown after it. */
export interface FrontMatterSplit {
  readonly frontMatter: string;
  readonly body: string;
}

// A marker line: the marker alone, trailing spaces, tabs and a carriage return allowed.
const MARKER_LINE = /^(---|\+\+\+)[ \t]*\r?$/;

/** The end of the line starting at `from`, without its line feed. */
function lineEnd(text: string, from: number): number {
  const end = text.indexOf("\n", from);
  return end < 0 ? text.length : end;
}

/** Takes the front matter off the start of a text; only a block that opens at its first character counts. */
export function splitFrontMatter(text: string): FrontMatterSplit {
  if (!text.startsWith("---") && !text.startsWith("+++")) return { frontMatter: "", body: text };
  const firstEnd = lineEnd(text, 0);
  const opening = MARKER_LINE.exec(text.slice(0, firstEnd));
  if (opening === null || firstEnd === text.length) return { frontMatter: "", body: text };
  const marker = opening[1];
  for (let start = firstEnd + 1; start < text.length;) {
    const end = lineEnd(text, start);
    const closing = MARKER_LINE.exec(text.slice(start, end));
    if (closing !== null && closing[1] === marker) {
      const after = Math.min(end + 1, text.length);
      return { frontMatter: text.slice(0, after), body: text.slice(after) };
    }
    start = end + 1;
  }
  return { frontMatter: "", body: text };
}

/**
 * The whole text of a document: its front matter as it was, then, after one empty line, the
 * canonical Markdown of the rest. An empty rest writes the front matter alone.
 */
export function joinFrontMatter(frontMatter: string, canonicalMarkdown: string): string {
  if (frontMatter === "") return canonicalMarkdown;
  const head = frontMatter.endsWith("\n") ? frontMatter : `${frontMatter}\n`;
  return canonicalMarkdown === "\n" || canonicalMarkdown === "" ? head : `${head}\n${canonicalMarkdown}`;
}
