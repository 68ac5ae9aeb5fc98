import type { Parent, PhrasingContent, Root, RootContent } from "mdast";
import { gfmAutolinkLiteralFromMarkdown } from "mdast-util-gfm-autolink-literal";
import type { MarkdownItToken } from "./markdownItParser";

// Text the GitHub autolink extension turns into links (www.…, https://…, a@b.c). remark finds them in
// two steps: its tokenizer takes most as it reads the text, and a pass over the finished tree takes
// them from what text is left; the two follow different rules. Where every address of a run of
// blocks is a plain one standing on its own (white space or a block's edge on both sides), both find
// the same links, so the fast reading runs that pass itself over its own tree. Anything else it
// leaves to remark.

/** Text the autolink extension may turn into a link. */
export const AUTOLINK_LITERAL = /www\.|:\/\/|[\w.+-]@|mailto:|xmpp:/i;

// The addresses both steps surely read alike, as whole words: a lower-case scheme or "www.", a domain
// of dotted names of letters, digits and inner hyphens, and a path of the characters addresses are
// usually made of, ending in punctuation both steps leave out of the link. Markup, character
// references, escapes and underscores never appear in them; an address in parentheses or quotes (after a scheme) may.
const PATH = String.raw`(?:[/?#:][A-Za-z0-9\-./?#=%+:@,;!$'()&]*)?`;
const LABEL = "[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?";
const DOMAIN = String.raw`${LABEL}(?:\.${LABEL})+`;
const TRAIL = String.raw`[.,:;!?'")]*`;
const PLAIN_ADDRESS = new RegExp(
  String.raw`^(?:\(?www\.${DOMAIN}${PATH}|[("']?https?://${DOMAIN}${PATH}|[("']?[A-Za-z0-9+-][A-Za-z0-9.+-]*@${DOMAIN})${TRAIL}$`,
);
// What would read as a character reference ("&amp;"), which the tokenizer keeps as written, and an
// ampersand the pass over the tree leaves out of the link where the tokenizer keeps it.
const REFERENCE = /&[A-Za-z0-9#]+;|&(?![A-Za-z0-9=])/;

// The containers whose edges are an address's edges in the text too.
const BLOCK_PARENTS = new Set(["paragraph", "heading", "tableCell"]);

const [findAutolinkLiterals] = gfmAutolinkLiteralFromMarkdown().transforms!;

/** The words of the blocks' written text that are plain addresses. */
function plainAddressWords(tokens: readonly MarkdownItToken[], start: number, end: number): Set<string> {
  const words = new Set<string>();
  for (let i = start; i < end; i += 1) {
    if (tokens[i].type !== "inline") continue;
    for (const [word] of tokens[i].content.matchAll(/\S+/g)) {
      // An e-mail address holding "www." is read from there as a web address by the pass over the tree.
      if (PLAIN_ADDRESS.test(word) && !REFERENCE.test(word) && !(word.includes("@") && /www\./i.test(word)))
        words.add(word);
    }
  }
  return words;
}

/**
 * Whether every address-like word in the blocks' text nodes outside links stands alone: one of the
 * written words unchanged, with white space or the edge of its block on either side.
 */
function addressesStandAlone(nodes: readonly RootContent[], written: Set<string>): boolean {
  // A worklist rather than recursion: emphasis may nest thousands deep.
  const pending: RootContent[] = [...nodes];
  const parents = new Map<RootContent, Parent>();
  for (let node = pending.pop(); node; node = pending.pop()) {
    if (node.type === "image" && AUTOLINK_LITERAL.test(node.alt ?? "")) return false;
    if (node.type === "text" && AUTOLINK_LITERAL.test(node.value)) {
      const parent = parents.get(node);
      if (!parent || !BLOCK_PARENTS.has(parent.type)) return false;
      const siblings = parent.children as PhrasingContent[];
      const first = siblings[0] === node;
      const last = siblings[siblings.length - 1] === node;
      for (const match of node.value.matchAll(/\S+/g)) {
        const word = match[0];
        if (!AUTOLINK_LITERAL.test(word)) continue;
        if (!written.has(word)) return false;
        if (match.index === 0 && !first) return false;
        if (match.index + word.length === node.value.length && !last) return false;
      }
    }
    // Neither step links text inside a link.
    if ("children" in node && node.type !== "link") {
      for (const child of node.children) {
        parents.set(child, node);
        pending.push(child);
      }
    }
  }
  return true;
}

/**
 * The blocks `tokens[start..end)` converted to `nodes`, with their addresses made links as remark
 * makes them; null when an address does not stand alone, and remark must read the blocks.
 */
export function withAutolinkLiterals(
  nodes: RootContent[],
  tokens: readonly MarkdownItToken[],
  start: number,
  end: number,
): RootContent[] | null {
  if (!addressesStandAlone(nodes, plainAddressWords(tokens, start, end))) return null;
  const root: Root = { type: "root", children: nodes };
  findAutolinkLiterals(root);
  return root.children;
}
