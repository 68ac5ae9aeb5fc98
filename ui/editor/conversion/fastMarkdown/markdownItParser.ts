import MarkdownIt from "markdown-it";

// markdown-it set up to read what CommonMark and the GitHub tables and strikethrough read, and to
// leave link destinations exactly as written (decoded, not re-encoded or refused): the HTML step
// that follows encodes them the same way for every parser.
const parser = new MarkdownIt("commonmark", { html: true });
parser.enable(["table", "strikethrough"]);
parser.normalizeLink = (url) => url;
parser.normalizeLinkText = (text) => text;
parser.validateLink = () => true;

export type MarkdownItToken = ReturnType<MarkdownIt["parse"]>[number];

export interface ParsedMarkdown {
  tokens: MarkdownItToken[];
  /** Link reference definitions found anywhere in the text. */
  hasReferences: boolean;
}

export function parseWithMarkdownIt(markdown: string): ParsedMarkdown {
  const env: { references?: Record<string, unknown> } = {};
  const tokens = parser.parse(markdown, env);
  return { tokens, hasReferences: env.references !== undefined && Object.keys(env.references).length > 0 };
}
