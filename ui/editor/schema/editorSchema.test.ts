import { describe, expect, it } from "vitest";
import { createEditorCodec } from "./editorSchema";

const { editorDocHasHtml, parseEditorHtml } = createEditorCodec();

describe("editorDocHasHtml", () => {
  const doc = parseEditorHtml("<p>ab</p><p>c</p>");
  it.each([
    ["<p>ab</p><p>c</p>", true],
    ["<p>ab</p><p>d</p>", false],
    ["<p>ab</p>", false],
    ["<p>ab</p><p>c</p><p></p>", false],
  ])("for %j is %s", (html, expected) => {
    expect(editorDocHasHtml(doc, html)).toBe(expected);
  });
});
