import { normalizeLanguage, type CodeLanguage } from "./languages";
import {
  blockComments,
  cssProperties,
  doubleQuotedStrings,
  jsonKeys,
  markdownLinks,
  markdownListMarkers,
  quotedStrings,
  yamlKeys,
  type MatchScanner,
} from "./linearScanners";

/** The highlighting class of a code token, as the editor's and the PDF export's styles name it. */
export type CodeTokenClass = "cm-comment" | "cm-keyword" | "cm-string" | "cm-number" | "cm-property" | "cm-variable";

/** A highlighted range of a code block's text, in UTF-16 code units. */
export interface CodeToken {
  from: number;
  to: number;
  className: CodeTokenClass;
}

/**
 * One highlighting rule: every match of a global regular expression, or what a hand scanner finds where
 * the expression would take quadratic time or worse (the expression it stands for is named beside it).
 */
type CodeRule = { pattern: RegExp; className: CodeTokenClass } | { scan: MatchScanner; className: CodeTokenClass };

/** \b(word|…)\b: any of the space-separated words, whole. */
function keywords(words: string, flags = "g"): RegExp {
  return new RegExp(`\\b(${words.split(" ").join("|")})\\b`, flags);
}

const JAVASCRIPT_KEYWORDS =
  "const let var function return if else for while switch case break class new import export from async await " +
  "try catch throw null undefined true false";
const TYPESCRIPT_KEYWORDS =
  "interface type implements extends enum readonly public private protected declare as unknown never const let " +
  "var function return if else for while class import export from async await true false null";
const SQL_KEYWORDS =
  "select from where insert into update delete join left right inner outer group by order limit having as and " +
  "or not null create table";
const BASH_KEYWORDS = "if then fi for in do done case esac function export local echo cat grep awk sed";

/** Strings in either quote, with backslash escapes. */
const singleOrDoubleQuoted = quotedStrings(`"'`);

/** The rules of JavaScript and TypeScript, which differ only in their keywords. */
function scriptRules(words: string): readonly CodeRule[] {
  return [
    { pattern: /\/\/.*$/gm, className: "cm-comment" },
    { scan: blockComments, className: "cm-comment" }, // /\*[\s\S]*?\*\/
    { scan: quotedStrings("\"'`"), className: "cm-string" }, // (["'`])(?:\\.|(?!\1)[\s\S])*\1
    { pattern: /\b\d+(?:\.\d+)?\b/g, className: "cm-number" },
    { pattern: keywords(words), className: "cm-keyword" },
  ];
}

// Each language's rules, in the order their tokens are listed: a range may be covered by several tokens,
// and the PDF export paints them in this order.
const LANGUAGE_RULES: Record<CodeLanguage, readonly CodeRule[]> = {
  plaintext: [],
  mermaid: [],
  javascript: scriptRules(JAVASCRIPT_KEYWORDS),
  typescript: scriptRules(TYPESCRIPT_KEYWORDS),
  json: [
    { scan: jsonKeys, className: "cm-property" }, // "(?:\\.|[^"\\])*"(?=\s*:)
    { scan: doubleQuotedStrings, className: "cm-string" }, // "(?:\\.|[^"\\])*"
    { pattern: /\b-?\d+(?:\.\d+)?(?:e[+-]?\d+)?\b/gi, className: "cm-number" },
    { pattern: keywords("true false null"), className: "cm-keyword" },
  ],
  html: [
    { pattern: /<\/?[a-zA-Z][\w:-]*/g, className: "cm-keyword" },
    { pattern: /\s[\w:-]+(?==)/g, className: "cm-property" },
    { scan: doubleQuotedStrings, className: "cm-string" }, // "(?:\\.|[^"\\])*"
  ],
  css: [
    { scan: blockComments, className: "cm-comment" }, // /\*[\s\S]*?\*\/
    { pattern: /(^|[;{]\s*)([.#]?[a-zA-Z_-][\w-]*)/gm, className: "cm-keyword" },
    { scan: cssProperties, className: "cm-property" }, // ([a-zA-Z-]+)(?=\s*:)
    { pattern: /#[0-9a-fA-F]{3,8}\b/g, className: "cm-number" },
  ],
  bash: [
    { pattern: /(^|\s)#[^\n]*/g, className: "cm-comment" },
    { pattern: /\$[{(]?[A-Za-z_][\w]*[)}]?/g, className: "cm-variable" },
    { scan: singleOrDoubleQuoted, className: "cm-string" }, // (["'])(?:\\.|(?!\1)[\s\S])*\1
    { pattern: keywords(BASH_KEYWORDS), className: "cm-keyword" },
  ],
  sql: [
    { pattern: /--.*$/gm, className: "cm-comment" },
    { scan: singleOrDoubleQuoted, className: "cm-string" }, // (["'])(?:\\.|(?!\1)[\s\S])*\1
    { pattern: /\b\d+(?:\.\d+)?\b/g, className: "cm-number" },
    { pattern: keywords(SQL_KEYWORDS, "gi"), className: "cm-keyword" },
  ],
  yaml: [
    { pattern: /(^|\s)#[^\n]*/g, className: "cm-comment" },
    { scan: yamlKeys, className: "cm-property" }, // ^[ \t-]*[A-Za-z0-9_.-]+(?=\s*:) with "m"
    { scan: singleOrDoubleQuoted, className: "cm-string" }, // (["'])(?:\\.|(?!\1)[\s\S])*\1
    { pattern: /\b(true|false|null|yes|no|on|off)\b/gi, className: "cm-keyword" },
  ],
  markdown: [
    { pattern: /^#{1,6}\s.*$/gm, className: "cm-keyword" },
    { pattern: /`[^`\n]+`/g, className: "cm-string" },
    { scan: markdownLinks, className: "cm-property" }, // \[([^\]]+)\]\(([^)]+)\)
    { scan: markdownListMarkers, className: "cm-variable" }, // ^\s*[-*+]\s+ with "m"
  ],
};

/**
 * The highlighted ranges of a code block's text, offset by `baseOffset`: rule by rule, each rule's
 * matches in text order (not sorted by position, and possibly overlapping).
 */
export function tokenizeCode(language: string | null | undefined, text: string, baseOffset = 0): CodeToken[] {
  const tokens: CodeToken[] = [];
  for (const rule of LANGUAGE_RULES[normalizeLanguage(language)]) {
    const { className } = rule;
    const add = (from: number, to: number) => {
      if (to > from) tokens.push({ from: from + baseOffset, to: to + baseOffset, className });
    };
    if ("scan" in rule) rule.scan(text, add);
    else for (const match of text.matchAll(rule.pattern)) add(match.index, match.index + match[0].length);
  }
  return tokens;
}
