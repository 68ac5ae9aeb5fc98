/**
 * The line-level clean-up every canonical text goes through: LF line ends, no trailing blanks, one
 * empty line between blocks, "[x]" for checked boxes, one final line feed. Lines inside a fence that
 * starts at column 1 are kept byte for byte.
 */
export function normalizeMarkdown(text: string): string {
  const lines = text.replace(/\r\n?/g, "\n").split("\n");
  const out: string[] = [];
  let fence: string | null = null;
  let pendingEmpty = 0;

  for (const line of lines) {
    if (fence !== null) {
      out.push(line);
      if (line.startsWith(fence)) fence = null;
      continue;
    }
    const cleaned = line.replace(/[ \t]+$/, "").replaceAll("[X]", "[x]");
    if (cleaned === "") {
      pendingEmpty += 1;
      continue;
    }
    if (pendingEmpty > 0) {
      out.push("");
      pendingEmpty = 0;
    }
    out.push(cleaned);
    const opener = fenceOpener(cleaned);
    if (opener !== null) fence = opener;
  }

  return out.join("\n").replace(/\n+$/, "") + "\n";
}

function fenceOpener(line: string): string | null {
  if (line.startsWith("```")) return "```";
  if (line.startsWith("~~~")) return "~~~";
  return null;
}
