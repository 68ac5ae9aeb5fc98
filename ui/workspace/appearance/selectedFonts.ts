import type { CSSProperties } from "react";

/** Escapes `value` as a CSS identifier, with the browser's `CSS.escape` when it has one. */
export function escapeCssIdentifier(value: string): string {
  return typeof CSS !== "undefined" && typeof CSS.escape === "function"
    ? CSS.escape(value)
    : serializeIdentifier(value);
}

/** The CSSOM "serialize an identifier" steps, for pages without `CSS.escape`. */
export function serializeIdentifier(value: string): string {
  let result = "";
  for (let index = 0; index < value.length; index++) {
    const code = value.charCodeAt(index);
    const char = value.charAt(index);
    const startsWithDigit = code >= 0x30 && code <= 0x39 && (index === 0 || (index === 1 && value.charAt(0) === "-"));
    if (code === 0) result += "\uFFFD";
    else if ((code >= 0x1 && code <= 0x1f) || code === 0x7f || startsWithDigit) result += `\\${code.toString(16)} `;
    else if (index === 0 && value.length === 1 && char === "-") result += "\\-";
    else if (code >= 0x80 || char === "-" || char === "_" || /[0-9A-Za-z]/.test(char)) result += char;
    else result += `\\${char}`;
  }
  return result;
}

/** One chosen family as a font list ending in its default stack; undefined for no choice. */
export function selectedFontValue(
  family: string | null,
  fallbackVariable: "--font-editor" | "--font-mono",
  escape: (value: string) => string = escapeCssIdentifier,
): string | undefined {
  if (family === null || family === "") return undefined;
  return `"${escape(family)}", var(${fallbackVariable})`;
}

/** The workspace's `--selected-editor-font` and `--selected-code-font`; an empty choice leaves its variable unset. */
export function selectedFontVariables(
  editorFontFamily: string | null,
  codeFontFamily: string | null,
  escape: (value: string) => string = escapeCssIdentifier,
): CSSProperties {
  const variables: Record<string, string> = {};
  const editor = selectedFontValue(editorFontFamily, "--font-editor", escape);
  const code = selectedFontValue(codeFontFamily, "--font-mono", escape);
  if (editor !== undefined) variables["--selected-editor-font"] = editor;
  if (code !== undefined) variables["--selected-code-font"] = code;
  return variables as CSSProperties;
}
