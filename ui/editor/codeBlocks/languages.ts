/** The languages a code block can be set to, in the order the language menu lists them. */
export const CODE_LANGUAGES = [
  "plaintext",
  "mermaid",
  "javascript",
  "typescript",
  "json",
  "html",
  "css",
  "bash",
  "sql",
  "yaml",
  "markdown",
] as const;

/** One of the languages a code block can be set to. */
export type CodeLanguage = (typeof CODE_LANGUAGES)[number];

// The names a fence's info string may give for each language. A Map, because a plain object would also
// answer for "constructor", "__proto__" and the like.
const LANGUAGE_ALIASES: ReadonlyMap<string, CodeLanguage> = new Map<string, CodeLanguage>([
  ["text", "plaintext"],
  ["plain", "plaintext"],
  ["plaintext", "plaintext"],
  ["mermaid", "mermaid"],
  ["mmd", "mermaid"],
  ["js", "javascript"],
  ["javascript", "javascript"],
  ["ts", "typescript"],
  ["typescript", "typescript"],
  ["json", "json"],
  ["html", "html"],
  ["xml", "html"],
  ["css", "css"],
  ["sh", "bash"],
  ["shell", "bash"],
  ["bash", "bash"],
  ["zsh", "bash"],
  ["sql", "sql"],
  ["yml", "yaml"],
  ["yaml", "yaml"],
  ["md", "markdown"],
  ["markdown", "markdown"],
]);

/** The language a name stands for, ignoring case and surrounding spaces; "plaintext" for an unknown or absent name. */
export function normalizeLanguage(name: string | null | undefined): CodeLanguage {
  if (!name) return "plaintext";
  return LANGUAGE_ALIASES.get(name.trim().toLowerCase()) ?? "plaintext";
}
