import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { CODE_LANGUAGES, normalizeLanguage } from "./languages";
import { tokenizeCode, type CodeToken, type CodeTokenClass } from "./tokenizeCode";

// The tokenizer's definition, run literally: each rule's regular expression through matchAll. The
// product replaces the slow ones with hand scanners, which must find exactly the same ranges.
const DEFINITION: Record<string, [RegExp, CodeTokenClass][]> = {
  javascript: [
    [/\/\/.*$/gm, "cm-comment"],
    [/\/\*[\s\S]*?\*\//g, "cm-comment"],
    [/(["'`])(?:\\.|(?!\1)[\s\S])*\1/g, "cm-string"],
    [/\b\d+(?:\.\d+)?\b/g, "cm-number"],
    [
      /\b(const|let|var|function|return|if|else|for|while|switch|case|break|class|new|import|export|from|async|await|try|catch|throw|null|undefined|true|false)\b/g,
      "cm-keyword",
    ],
  ],
  typescript: [
    [/\/\/.*$/gm, "cm-comment"],
    [/\/\*[\s\S]*?\*\//g, "cm-comment"],
    [/(["'`])(?:\\.|(?!\1)[\s\S])*\1/g, "cm-string"],
    [/\b\d+(?:\.\d+)?\b/g, "cm-number"],
    [
      /\b(interface|type|implements|extends|enum|readonly|public|private|protected|declare|as|unknown|never|const|let|var|function|return|if|else|for|while|class|import|export|from|async|await|true|false|null)\b/g,
      "cm-keyword",
    ],
  ],
  json: [
    [/"(?:\\.|[^"\\])*"(?=\s*:)/g, "cm-property"],
    [/"(?:\\.|[^"\\])*"/g, "cm-string"],
    [/\b-?\d+(?:\.\d+)?(?:e[+-]?\d+)?\b/gi, "cm-number"],
    [/\b(true|false|null)\b/g, "cm-keyword"],
  ],
  html: [
    [/<\/?[a-zA-Z][\w:-]*/g, "cm-keyword"],
    [/\s[\w:-]+(?==)/g, "cm-property"],
    [/"(?:\\.|[^"\\])*"/g, "cm-string"],
  ],
  css: [
    [/\/\*[\s\S]*?\*\//g, "cm-comment"],
    [/(^|[;{]\s*)([.#]?[a-zA-Z_-][\w-]*)/gm, "cm-keyword"],
    [/([a-zA-Z-]+)(?=\s*:)/g, "cm-property"],
    [/#[0-9a-fA-F]{3,8}\b/g, "cm-number"],
  ],
  bash: [
    [/(^|\s)#[^\n]*/g, "cm-comment"],
    [/\$[{(]?[A-Za-z_][\w]*[)}]?/g, "cm-variable"],
    [/(["'])(?:\\.|(?!\1)[\s\S])*\1/g, "cm-string"],
    [/\b(if|then|fi|for|in|do|done|case|esac|function|export|local|echo|cat|grep|awk|sed)\b/g, "cm-keyword"],
  ],
  sql: [
    [/--.*$/gm, "cm-comment"],
    [/(["'])(?:\\.|(?!\1)[\s\S])*\1/g, "cm-string"],
    [/\b\d+(?:\.\d+)?\b/g, "cm-number"],
    [
      /\b(select|from|where|insert|into|update|delete|join|left|right|inner|outer|group|by|order|limit|having|as|and|or|not|null|create|table)\b/gi,
      "cm-keyword",
    ],
  ],
  yaml: [
    [/(^|\s)#[^\n]*/g, "cm-comment"],
    [/^[ \t-]*[A-Za-z0-9_.-]+(?=\s*:)/gm, "cm-property"],
    [/(["'])(?:\\.|(?!\1)[\s\S])*\1/g, "cm-string"],
    [/\b(true|false|null|yes|no|on|off)\b/gi, "cm-keyword"],
  ],
  markdown: [
    [/^#{1,6}\s.*$/gm, "cm-keyword"],
    [/`[^`\n]+`/g, "cm-string"],
    [/\[([^\]]+)\]\(([^)]+)\)/g, "cm-property"],
    [/^\s*[-*+]\s+/gm, "cm-variable"],
  ],
};

function tokenizeByDefinition(language: string, text: string, baseOffset = 0): CodeToken[] {
  const tokens: CodeToken[] = [];
  for (const [pattern, className] of DEFINITION[normalizeLanguage(language)] ?? []) {
    for (const match of text.matchAll(pattern)) {
      if (match[0].length === 0) continue;
      tokens.push({ from: match.index + baseOffset, to: match.index + match[0].length + baseOffset, className });
    }
  }
  return tokens;
}

const t = (from: number, to: number, className: CodeTokenClass): CodeToken => ({ from, to, className });

describe("tokenizeCode", () => {
  it.each<[string, string, CodeToken[]]>([
    // Rule by rule, not by position: the string and the keyword inside it, the number inside the comment.
    [
      "javascript",
      'const x = "return"; // 42',
      [
        t(20, 25, "cm-comment"),
        t(10, 18, "cm-string"),
        t(23, 25, "cm-number"),
        t(0, 5, "cm-keyword"),
        t(11, 17, "cm-keyword"),
      ],
    ],
    ["js", "/* a */x/*/ b", [t(0, 7, "cm-comment")]],
    ["js", "// a\rb // c\u2028d", [t(0, 4, "cm-comment"), t(7, 11, "cm-comment")]],
    ["js", "`a\nb` 'c\\'d'", [t(0, 5, "cm-string"), t(6, 12, "cm-string")]],
    // A backslash does not escape the last quote of its kind, and does escape any other.
    ["javascript", "'a\\' \"b", [t(0, 4, "cm-string")]],
    ["sql", "'\\''", [t(0, 4, "cm-string")]],
    ["javascript", "x1 1.5 1.x", [t(3, 6, "cm-number"), t(7, 8, "cm-number")]],
    [
      "typescript",
      "interface A { readonly b: unknown } switch",
      [t(0, 9, "cm-keyword"), t(14, 22, "cm-keyword"), t(26, 33, "cm-keyword")],
    ],
    [
      "json",
      '{"a": "b\\"c", "n": -1.5e3, "t": true}',
      [
        t(1, 4, "cm-property"),
        t(14, 17, "cm-property"),
        t(27, 30, "cm-property"),
        t(1, 4, "cm-string"),
        t(6, 12, "cm-string"),
        t(14, 17, "cm-string"),
        t(27, 30, "cm-string"),
        t(20, 25, "cm-number"),
        t(32, 36, "cm-keyword"),
      ],
    ],
    ["json", '"k"\n :1', [t(0, 3, "cm-property"), t(0, 3, "cm-string"), t(6, 7, "cm-number")]],
    // The closing quote of a string that is no key can open one.
    ["json", '{"a"b": 1}', [t(3, 6, "cm-property"), t(1, 4, "cm-string"), t(8, 9, "cm-number")]],
    // A backslash before a line end stops a JSON string; the closing quote then opens one that never closes.
    ["json", '"a\\\n" x', []],
    [
      "html",
      '<a href="x">t</a>',
      [t(0, 2, "cm-keyword"), t(13, 16, "cm-keyword"), t(2, 7, "cm-property"), t(8, 11, "cm-string")],
    ],
    [
      "css",
      "a{color:#fff}/* c */",
      [
        t(13, 20, "cm-comment"),
        t(0, 1, "cm-keyword"),
        t(1, 7, "cm-keyword"),
        t(2, 7, "cm-property"),
        t(8, 12, "cm-number"),
      ],
    ],
    ["css", "long-word\n  :", [t(0, 9, "cm-keyword"), t(0, 9, "cm-property")]],
    [
      "bash",
      'echo "$HOME" # done',
      [
        t(12, 19, "cm-comment"),
        t(6, 11, "cm-variable"),
        t(5, 12, "cm-string"),
        t(0, 4, "cm-keyword"),
        t(15, 19, "cm-keyword"),
      ],
    ],
    ["sh", "#x\na#b", [t(0, 2, "cm-comment")]],
    [
      "sql",
      "SELECT 'it''s' -- 1\nfrom t",
      [
        t(15, 19, "cm-comment"),
        t(7, 11, "cm-string"),
        t(11, 14, "cm-string"),
        t(18, 19, "cm-number"),
        t(0, 6, "cm-keyword"),
        t(20, 24, "cm-keyword"),
      ],
    ],
    [
      "yaml",
      '- key: yes # no\n  b: "x"',
      [
        t(10, 15, "cm-comment"),
        t(0, 5, "cm-property"),
        t(16, 19, "cm-property"),
        t(21, 24, "cm-string"),
        t(7, 10, "cm-keyword"),
        t(13, 15, "cm-keyword"),
      ],
    ],
    // A key made of the indent's own dashes.
    ["yml", "- --: a\n-- -\n:", [t(0, 4, "cm-property"), t(8, 12, "cm-property")]],
    [
      "markdown",
      "# T\n- [a](b) `c`",
      [t(0, 3, "cm-keyword"), t(13, 16, "cm-string"), t(6, 12, "cm-property"), t(4, 6, "cm-variable")],
    ],
    // A marker's white space may run over line ends; the next marker then starts where it stopped.
    ["md", "\n\n * \n- x\n*y", [t(0, 6, "cm-variable"), t(6, 8, "cm-variable")]],
    ["md", "[a][b](c) [](d) [e]()", [t(3, 9, "cm-property")]],
    // Offsets count UTF-16 code units.
    ["js", "😀 1", [t(3, 4, "cm-number")]],
    ["mermaid", "const x = 1", []],
    ["python", "const x = 1", []],
    [null as unknown as string, "const x = 1", []],
  ])("%s: %j", (language, text, tokens) => {
    expect(tokenizeCode(language, text)).toEqual(tokens);
    expect(tokenizeByDefinition(language, text)).toEqual(tokens);
  });

  it("adds the base offset to every token", () => {
    expect(tokenizeCode("js", "1 /* x */", 10)).toEqual([t(12, 19, "cm-comment"), t(10, 11, "cm-number")]);
  });

  // Texts rich in what the patterns turn on: quotes and escapes, comment and link brackets, line ends of
  // every kind, the white space \s sees, the keys and words the patterns look for, a surrogate pair and a
  // lone surrogate.
  const PIECES = [
    ...Array.from("\"'`\\\\/*#$%{()[]:=;-+<._\n\n\r\u2028   \t\u00a0\vabZ1😀\ud83d"),
    ..."/* */ // -- ]( </ x-y 2.5 1e3 fff if const return type SELECT from true Yes null fi echo $HOME ${x}".split(" "),
    "\r\n",
  ];
  // And a few of them densely, so that escapes and quotes meet often, also in short lines.
  const DENSE_PIECES = Array.from("\"'`\\/*#-:[]()\n\r a1");
  const QUOTE_PIECES = Array.from("\"'`\\a\n: ");
  const joined = (pieces: string[], maxLength: number) =>
    fc.array(fc.constantFrom(...pieces), { maxLength }).map((drawn) => drawn.join(""));
  const text = fc.oneof(
    joined(PIECES, 40),
    joined(DENSE_PIECES, 40),
    fc.array(joined(DENSE_PIECES, 5), { maxLength: 8 }).map((lines) => lines.join("\n")),
    joined(QUOTE_PIECES, 30),
  );

  it.each(CODE_LANGUAGES.filter((language) => language in DEFINITION))(
    "finds in %s exactly what the definition finds",
    (language) => {
      fc.assert(
        fc.property(text, (sample) => {
          expect(tokenizeCode(language, sample)).toEqual(tokenizeByDefinition(language, sample));
        }),
        { numRuns: 2000 },
      );
    },
  );

  // The texts that made the expressions slow, small enough for the definition to run.
  const HOSTILE = [
    "/* a ".repeat(200),
    '"'.repeat(501),
    "'" + "ab ".repeat(300),
    '"\\'.repeat(300),
    "'\\'".repeat(300),
    "a".repeat(500) + " b=",
    " " + "a-".repeat(300) + "\n:",
    " ".repeat(500) + "#",
    "\n".repeat(500) + "-",
    "- ".repeat(300) + ":",
    "-".repeat(500),
    "[".repeat(500),
    "[a](".repeat(200),
    "`a\n".repeat(200),
  ];

  it.each(CODE_LANGUAGES.filter((language) => language in DEFINITION))(
    "finds in %s on texts that are slow for the expressions what the definition finds",
    (language) => {
      for (const sample of HOSTILE)
        expect(tokenizeCode(language, sample)).toEqual(tokenizeByDefinition(language, sample));
    },
  );
});
