import { readsAsLineFeeds, WHOLE_TEXT_TO_REMARK } from "./fastMarkdownToMdast";
import { blockTokensOf } from "./markdownItParser";
import { isClosedFence } from "./trustedSegments";

// A long text cut into pieces that read, one by one, as the whole text reads: opening a large file
// then writes the HTML of its first blocks while the rest is still to be read, instead of after
// reading all of it.
//
// A piece ends with an empty line and the next starts with a line that opens a paragraph at the left
// edge (it starts with a letter). Such a line closes every list and quote still open, and nothing
// read after it reaches back, unless the block open before the empty line goes on past it: a fence
// not closed, an HTML block of the kinds that run to an end marker, indented code. Those cuts are not
// made. Texts where one part can change another (link reference definitions, footnotes) or that
// the reader takes whole for other reasons (carriage returns other than at the end of every line, a
// zero-width no-break space inside) stay whole. A text whose every line ends in CR LF is read as its
// line-feed form is, so it is cut where that would be.

/** Blocks that an empty line and a paragraph line at the left edge are sure to have ended. */
const CLOSED_BY_PARAGRAPH = new Set([
  "paragraph_open",
  "heading_open",
  "hr",
  "bullet_list_open",
  "ordered_list_open",
  "blockquote_open",
  "table_open",
]);

/** Whether the text's last top-level block is sure to be over once a paragraph follows an empty line. */
function endsClosed(text: string): boolean {
  const tokens = blockTokensOf(text);
  let last = -1;
  for (let i = 0; i < tokens.length; i += 1) if (tokens[i].level === 0 && tokens[i].nesting >= 0) last = i;
  if (last < 0) return true;
  if (tokens[last].type !== "fence" && !CLOSED_BY_PARAGRAPH.has(tokens[last].type)) return false;
  // Inside it too (a list item's fence): a fence the empty line finds open would keep that line.
  const lines = text.split("\n");
  for (let i = last; i < tokens.length; i += 1) {
    const { type } = tokens[i];
    if (type === "html_block" || type === "code_block" || (type === "fence" && !isClosedFence(tokens[i], lines))) {
      return false;
    }
  }
  return true;
}

/**
 * The text cut into pieces that read as the whole does, handed out as they are found. The first is
 * about `firstChars` long and each next one twice the last, up to about `charsPerPiece`: the first
 * blocks are read and shown soon, and the rest in pieces large enough to cost little apiece.
 */
export function* independentPieces(
  markdown: string,
  charsPerPiece: number,
  firstChars = charsPerPiece,
): Generator<string, void, undefined> {
  const crLf = readsAsLineFeeds(markdown);
  const whole = crLf ? /\]:|\[\^/ : WHOLE_TEXT_TO_REMARK;
  let size = Math.min(firstChars, charsPerPiece);
  if (markdown.length <= size || whole.test(markdown) || markdown.includes("\ufeff", 1)) {
    yield markdown;
    return;
  }
  const cut = crLf ? /\r\n[ \t]*\r\n(?=[A-Za-z])/g : /\n[ \t]*\n(?=[A-Za-z])/g;
  let start = 0;
  let reach = size;
  for (;;) {
    cut.lastIndex = start + reach;
    const found = cut.exec(markdown);
    if (!found) break;
    const end = found.index + found[0].length;
    const piece = markdown.slice(start, end);
    if (endsClosed(crLf ? piece.replaceAll("\r\n", "\n") : piece)) {
      yield piece;
      start = end;
      size = Math.min(size * 2, charsPerPiece);
      reach = size;
    } else {
      // Each failed try reads the piece again from its start: try twice as far next time, so the
      // reading stays linear.
      reach = Math.max(reach * 2, end - start);
    }
  }
  yield markdown.slice(start);
}
