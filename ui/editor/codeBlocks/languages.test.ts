import { describe, expect, it } from "vitest";
import { CODE_LANGUAGES, normalizeLanguage } from "./languages";

describe("normalizeLanguage", () => {
  it.each([
    ["js", "javascript"],
    ["JavaScript", "javascript"],
    ["  TS ", "typescript"],
    ["\tMarkdown\n", "markdown"],
    ["md", "markdown"],
    ["xml", "html"],
    ["SH", "bash"],
    ["shell", "bash"],
    ["zsh", "bash"],
    ["yml", "yaml"],
    ["mmd", "mermaid"],
    ["text", "plaintext"],
    ["plain", "plaintext"],
    ["python", "plaintext"],
    ["java script", "plaintext"],
    ["", "plaintext"],
    ["   ", "plaintext"],
    [null, "plaintext"],
    [undefined, "plaintext"],
    ["constructor", "plaintext"],
    ["__proto__", "plaintext"],
    ["toString", "plaintext"],
    ["hasOwnProperty", "plaintext"],
  ])("reads %j as %s", (name, language) => {
    expect(normalizeLanguage(name)).toBe(language);
  });

  it("reads every listed language's own name as itself", () => {
    for (const language of CODE_LANGUAGES) expect(normalizeLanguage(language.toUpperCase())).toBe(language);
  });
});
