import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  applyChange,
  changeBetween,
  createChangedText,
  createDocumentTextReceiver,
  DOCUMENT_TEXT_OUT_OF_STEP,
} from "./textChange";

describe("a text as a change from the text before", () => {
  it.each([
    ["", "", 0, 0, ""],
    ["", "abc", 0, 0, "abc"],
    ["abc", "", 0, 0, ""],
    ["hello world", "hello, world", 5, 6, ","],
    ["aaaa", "aaa", 3, 0, ""],
    ["abcabc", "abc", 3, 0, ""],
    ["x\n\ny", "x\n\nzy", 3, 1, "z"],
  ])("%j → %j keeps %i at the start and %i at the end", (before, after, keepStart, keepEnd, middle) => {
    expect(changeBetween(before, after)).toEqual({ keepStart, keepEnd, middle });
    expect(applyChange(before, changeBetween(before, after))).toBe(after);
  });

  it("rebuilds any text from any text before it", () => {
    const text = fc.string({ unit: fc.constantFrom("a", "b", "\n", "é", "😀"), maxLength: 30 });
    fc.assert(fc.property(text, text, (before, after) => applyChange(before, changeBetween(before, after)) === after));
  });

  it("folds any series of changes into one, whether the text is rebased or not, and follows its UTF-8 size", () => {
    const encoder = new TextEncoder();
    // Changes found character by character may cut a surrogate pair; lone surrogates are written as U+FFFD.
    const text = fc.string({ unit: fc.constantFrom("a", "b", "\n", "é", "😀", "\ud83d", "€"), maxLength: 30 });
    fc.assert(
      fc.property(
        text,
        fc.array(text, { maxLength: 8 }),
        fc.constantFrom(0, 4, 1000),
        fc.boolean(),
        (first, later, rebaseAt, sizeFirst) => {
          const changed = createChangedText(first, rebaseAt);
          if (sizeFirst) expect(changed.utf8Size()).toBe(encoder.encode(first).length);
          let before = first;
          for (const after of later) {
            expect(changed.apply(changeBetween(before, after))).toBe(after);
            expect(changed.utf8Size()).toBe(encoder.encode(after).length);
            before = after;
          }
          expect(changed.text()).toBe(before);
        },
      ),
    );
  });

  it("knows the size of the text it gave out last, and of no other", () => {
    const receiver = createDocumentTextReceiver();
    receiver.receive({ id: 1, ok: true, result: "héllo\n" });
    const text = receiver.receive({ id: 2, ok: true, result: "😀", keep: [1, 4] });
    expect(text).toBe("h😀llo\n");
    expect(receiver.utf8SizeOf(text)).toBe(9);
    expect(receiver.utf8SizeOf("héllo\n")).toBeUndefined();
  });

  it("refuses a change that keeps more than the text has", () => {
    const changed = createChangedText("abc");
    changed.apply({ keepStart: 1, keepEnd: 1, middle: "" });
    expect(() => changed.apply({ keepStart: 2, keepEnd: 1, middle: "x" })).toThrow(DOCUMENT_TEXT_OUT_OF_STEP);
  });
});
