import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { createEditorCodec } from "./editorSchema";

// The model library's parser is patched (see ui/patches) to skip work that changes nothing: rewriting
// text whose runs of white space are single spaces already, and reading the inline style of elements
// that have no style attribute. What it reads must stay what it read before.

const { parseEditorBlocks } = createEditorCodec();
const escapeHtml = (text: string) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;");

describe("white space in read HTML", () => {
  it("collapses each run of white space to one space and trims the paragraph's ends", () => {
    const text = fc
      .array(fc.constantFrom("a", "b", " ", "  ", "\t", "\n", "\r\n", "\f", "é"), { maxLength: 40 })
      .map((pieces) => pieces.join(""));
    fc.assert(
      fc.property(text, text, (first, second) => {
        // Two text nodes around an element, so a run may also span the edge of a mark.
        const [paragraph] = parseEditorBlocks(`<p>${escapeHtml(first)}<em>x</em>${escapeHtml(second)}</p>`);
        const expected = `${first}x${second}`.replace(/[ \t\r\n\f]+/g, " ").trim();
        expect(paragraph.textContent).toBe(expected);
      }),
      { numRuns: 500 },
    );
  });

  it("still reads inline styles where there are some", () => {
    const [bold, pre] = parseEditorBlocks(
      '<p><span style="font-weight: bold">heavy</span> light</p><p style="white-space: pre">a  b</p>',
    );
    expect(bold.child(0).marks.map((mark) => mark.type.name)).toEqual(["bold"]);
    expect(bold.child(1).marks).toEqual([]);
    expect(pre.textContent).toBe("a  b");
  });
});
