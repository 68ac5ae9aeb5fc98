import { describe, expect, it } from "vitest";
import { createBlockMirror, type BlockPatch } from "./blockMarkdown";

// A document sent in parts ("more follows") ends with the same text as one sent at once, also when
// a run of lists, which is converted as one unit, is cut between two parts.

const p = (t: string) => `<p>${t}</p>`;
const ul = (t: string) => `<ul><li><p>${t}</p></li></ul>`;
const ol = (t: string) => `<ol><li><p>${t}</p></li></ol>`;
const BLOCKS = [p("a"), ul("b"), ul("c"), ol("d"), p("e"), ul("f"), p(""), ul("g"), ol("h")];

function inParts(blocks: string[], size: number): BlockPatch[] {
  const patches: BlockPatch[] = [];
  for (let start = 0; start < blocks.length; start += size) {
    const insert = blocks.slice(start, start + size);
    patches.push({ reset: start === 0, baseCount: start, start, deleteCount: 0, insert, more: start + size < blocks.length });
  }
  return patches;
}

describe("a document sent in parts", () => {
  const whole = createBlockMirror().apply({ reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: BLOCKS });

  it.each([1, 2, 3, 4, 8])("ends with the text of the whole document, %i blocks per part", (size) => {
    const mirror = createBlockMirror();
    const answers = inParts(BLOCKS, size).map((patch) => mirror.apply(patch));
    expect(answers.slice(0, -1).every((answer) => answer === "")).toBe(true);
    expect(answers[answers.length - 1]).toBe(whole);
    // The copy is then the whole document: an edit applies to it as to any other.
    expect(mirror.apply({ reset: false, baseCount: BLOCKS.length, start: 0, deleteCount: 1, insert: [p("z")] })).toBe(whole.replace(/^a/, "z"));
  });

  it("is refused when a part does not follow the copy", () => {
    const mirror = createBlockMirror();
    const [first, second] = inParts(BLOCKS, 3);
    mirror.apply(first);
    expect(() => mirror.apply({ ...second, baseCount: 5 })).toThrow(/out of step/);
  });
});
