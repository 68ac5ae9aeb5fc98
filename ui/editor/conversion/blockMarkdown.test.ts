import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { createEditorCodec } from "../schema/editorSchema";
import { createBlockMirror, markdownAfter, OUT_OF_STEP, type BlockPatch } from "./blockMarkdown";
import { htmlToMarkdown } from "./htmlToMarkdown";
import { createTestConversions } from "../../testing/editorDocument";

const { parseEditorHtml, serializeEditorDoc, blockHtml } = createEditorCodec();
const { markdownToEditor } = createTestConversions();

// Converting block by block must give exactly the text of converting the whole document at once.

const BLOCKS = [
  "# Title",
  "## Sub",
  "para with *em* and `code`",
  "- a\n- b",
  "* c\n* d",
  "1. x\n2. y",
  "3) z",
  "- [x] t\n- [ ] u",
  "> quote\n>\n> more",
  "```js\ncode\n```",
  "***",
  "| a | b |\n|---|---|\n| 1 | 2 |",
  "",
  "\\[X] x",
  "![i](s.png)",
  "- a\n\n  ```\n  [X]  \n  ```",
  "x[^1]\n\n[^1]: n",
  "<div>gone</div>",
  "\ufeffstart",
];

const documents = fc.array(fc.constantFrom(...BLOCKS), { maxLength: 14 }).map((blocks) => blocks.join("\n\n"));

/** The whole text of a reset patch's answer. */
const wholeText = (mirror: ReturnType<typeof createBlockMirror>, insert: string[]) =>
  markdownAfter("", mirror.apply({ reset: true, baseCount: 0, start: 0, deleteCount: 0, insert }));

async function expectSameByBlocks(markdown: string) {
  const { editorContent } = await markdownToEditor(markdown);
  const doc = parseEditorHtml(editorContent);
  const mirror = createBlockMirror();
  const insert = Array.from({ length: doc.childCount }, (_, i) => blockHtml(doc.child(i)));
  expect(wholeText(mirror, insert), JSON.stringify(markdown)).toBe(htmlToMarkdown(serializeEditorDoc(doc)));
}

describe("block-by-block conversion", () => {
  it("equals the whole-document conversion on generated documents", async () => {
    await fc.assert(fc.asyncProperty(documents, expectSameByBlocks), { numRuns: 300 });
  }, 120_000);

  it("equals the whole-document conversion on collected Markdown files", async () => {
    const root = join(__dirname, "../../node_modules");
    const files = readdirSync(root)
      .map((name) => join(root, name, "readme.md"))
      .filter((path) => {
        try {
          return statSync(path).size < 100_000;
        } catch {
          return false;
        }
      })
      .slice(0, 40);
    expect(files.length).toBeGreaterThan(10);
    for (const path of files) await expectSameByBlocks(readFileSync(path, "utf8"));
  }, 120_000);

  it("switching back to the document sent before converts none of its blocks again", () => {
    const converted: string[] = [];
    const mirror = createBlockMirror((unit) => {
      converted.push(unit);
      return htmlToMarkdown(unit).trimEnd();
    });
    const p = (t: string) => `<p>${t}</p>`;
    const first = [p("a"), p("b"), "<ul><li><p>x</p></li></ul>"];
    const second = [p("c"), p("b")];
    let count = 0;
    let text = "";
    // Sent whole, or as an edit that replaces every block.
    const send = (insert: string[], reset: boolean) => {
      text = markdownAfter(
        text,
        mirror.apply({ reset, baseCount: count, start: 0, deleteCount: reset ? 0 : count, insert }),
      );
      count = insert.length;
      return text;
    };
    expect(send(first, true)).toBe("a\n\nb\n\n- x\n");
    expect(send(second, false)).toBe("c\n\nb\n");
    expect(converted).toEqual([...first, p("c")]);
    expect(send(first, false)).toBe("a\n\nb\n\n- x\n");
    expect(send(second, true)).toBe("c\n\nb\n");
    expect(send(first, false)).toBe("a\n\nb\n\n- x\n");
    expect(converted).toHaveLength(4);
  });

  it("a document primed in parts converts, when sent whole, only the lists a part boundary split", () => {
    const converted: string[] = [];
    const mirror = createBlockMirror((unit) => {
      converted.push(unit);
      return htmlToMarkdown(unit).trimEnd();
    });
    const p = (t: string) => `<p>${t}</p>`;
    const ul = (t: string) => `<ul><li><p>${t}</p></li></ul>`;
    const blocks = [p("a"), ul("x"), p("b"), ul("y"), ul("z"), p("c")];
    // An earlier document's parts are dropped when the next document starts.
    mirror.prime([p("old")], 1);
    mirror.prime(blocks.slice(0, 4), 2);
    mirror.prime(blocks.slice(4), 2);
    converted.length = 0;
    expect(wholeText(mirror, blocks)).toBe(wholeText(createBlockMirror(), blocks));
    expect(converted).toEqual([ul("y") + ul("z")]);
    // What was primed serves that one patch only.
    mirror.apply({ reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: [p("other")] });
    converted.length = 0;
    mirror.apply({ reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: [p("c"), p("old")] });
    expect(converted).toEqual([p("old")]);
  });

  it("takes a document's first blocks from the ones it was primed with, and refuses any it does not hold", () => {
    const p = (t: string) => `<p>${t}</p>`;
    const ul = (t: string) => `<ul><li><p>${t}</p></li></ul>`;
    const blocks = [p("a"), ul("x"), ul("y"), p("b"), p("c")];
    const whole = wholeText(createBlockMirror(), blocks);
    const mirror = createBlockMirror();
    const primedPatch = (session: number, count: number): BlockPatch => ({
      reset: true,
      baseCount: 0,
      start: 0,
      deleteCount: 0,
      insert: blocks.slice(count),
      primed: { session, count },
    });
    mirror.prime(blocks.slice(0, 2), 7);
    mirror.prime(blocks.slice(2, 3), 7);
    expect(markdownAfter("", mirror.apply(primedPatch(7, 3)))).toBe(whole);
    // Edits then follow the copy as usual.
    expect(
      markdownAfter(whole, mirror.apply({ reset: false, baseCount: 5, start: 4, deleteCount: 1, insert: [] })),
    ).toBe(wholeText(createBlockMirror(), blocks.slice(0, 4)));
    // What was primed serves one patch; another session, or a count other than the blocks primed, is refused.
    expect(() => mirror.apply(primedPatch(7, 3))).toThrow(OUT_OF_STEP);
    mirror.prime(blocks.slice(0, 2), 8);
    expect(() => mirror.apply(primedPatch(7, 2))).toThrow(OUT_OF_STEP);
    mirror.prime(blocks.slice(0, 2), 9);
    expect(() => mirror.apply(primedPatch(9, 3))).toThrow(OUT_OF_STEP);
  });

  it("follows edits: inserted, removed and changed blocks", () => {
    const mirror = createBlockMirror();
    const p = (t: string) => `<p>${t}</p>`;
    let text = wholeText(mirror, [p("a"), "<ul><li><p>x</p></li></ul>", p("b")]);
    const edit = (patch: Omit<BlockPatch, "reset">) =>
      (text = markdownAfter(text, mirror.apply({ reset: false, ...patch })));
    expect(edit({ baseCount: 3, start: 2, deleteCount: 0, insert: ["<ul><li><p>y</p></li></ul>"] })).toBe(
      "a\n\n- x\n\n* y\n\nb\n",
    );
    expect(edit({ baseCount: 4, start: 1, deleteCount: 1, insert: [] })).toBe("a\n\n- y\n\nb\n");
    expect(edit({ baseCount: 3, start: 0, deleteCount: 1, insert: [p("c"), p("d")] })).toBe("c\n\nd\n\n- y\n\nb\n");
    // A sender that believes in another copy is told so instead of getting a wrong text.
    expect(() => mirror.apply({ reset: false, baseCount: 9, start: 0, deleteCount: 0, insert: [] })).toThrow(
      OUT_OF_STEP,
    );
  });

  it("gives each edit's Markdown as a change that makes the text of converting the edited document whole", async () => {
    // Blocks of every kind the conversion writes, including those that change how the whole text is
    // put together: lists that join a run, empty paragraphs, a leading U+FEFF, open fences, code.
    const pool: string[] = [];
    for (const markdown of [...BLOCKS, "", "```\nopen fence", "   ", "- [ ] &#x20;", "1. one\n\n   two"]) {
      const { editorContent } = await markdownToEditor(markdown);
      const doc = parseEditorHtml(editorContent);
      for (let i = 0; i < doc.childCount; i += 1) pool.push(blockHtml(doc.child(i)));
    }
    pool.push("<p></p>");
    const block = fc.constantFrom(...pool);
    const edit = fc.record({
      at: fc.nat(),
      deleteCount: fc.nat({ max: 3 }),
      insert: fc.array(block, { maxLength: 3 }),
    });
    fc.assert(
      fc.property(fc.array(block, { maxLength: 10 }), fc.array(edit, { maxLength: 12 }), (initial, edits) => {
        const mirror = createBlockMirror();
        const blocks = initial.slice();
        let text = wholeText(mirror, initial);
        for (const { at, deleteCount, insert } of edits) {
          const start = blocks.length === 0 ? 0 : at % (blocks.length + 1);
          const removed = Math.min(deleteCount, blocks.length - start);
          const patch = { reset: false, baseCount: blocks.length, start, deleteCount: removed, insert };
          text = markdownAfter(text, mirror.apply(patch));
          blocks.splice(start, removed, ...insert);
          expect(text).toBe(wholeText(createBlockMirror(), blocks));
        }
      }),
      { numRuns: 400 },
    );
  }, 120_000);

  it("a mirror restored from another's state, as a message carries it, answers every later patch as that one would", async () => {
    const pool: string[] = [];
    for (const markdown of [...BLOCKS, "```\nopen fence"]) {
      const { editorContent } = await markdownToEditor(markdown);
      const doc = parseEditorHtml(editorContent);
      for (let i = 0; i < doc.childCount; i += 1) pool.push(blockHtml(doc.child(i)));
    }
    const block = fc.constantFrom(...pool);
    const edit = fc.record({
      copy: fc.constantFrom(0, 1),
      at: fc.nat(),
      deleteCount: fc.nat({ max: 3 }),
      insert: fc.array(block, { maxLength: 3 }),
    });
    fc.assert(
      fc.property(
        fc.array(block, { maxLength: 8 }),
        fc.array(block, { maxLength: 8 }),
        fc.array(edit, { maxLength: 10 }),
        fc.nat(),
        (first, second, edits, handOverAt) => {
          let mirror = createBlockMirror();
          const reference = createBlockMirror();
          const blocks = [first.slice(), second.slice()];
          for (const copy of [0, 1]) {
            const patch = { reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: blocks[copy], copy };
            expect(mirror.apply(patch)).toEqual(reference.apply(patch));
          }
          edits.forEach(({ copy, at, deleteCount, insert }, i) => {
            if (i === handOverAt % (edits.length + 1)) {
              const next = createBlockMirror();
              next.restore(structuredClone(mirror.state()));
              mirror = next;
            }
            const start = at % (blocks[copy].length + 1);
            const removed = Math.min(deleteCount, blocks[copy].length - start);
            const patch = { reset: false, baseCount: blocks[copy].length, start, deleteCount: removed, insert, copy };
            blocks[copy].splice(start, removed, ...insert);
            expect(mirror.apply(patch)).toEqual(reference.apply(patch));
          });
        },
      ),
      { numRuns: 200 },
    );
  }, 120_000);

  it("a restored mirror holds what its original was primed with", () => {
    const p = (t: string) => `<p>${t}</p>`;
    const blocks = [p("a"), p("b"), p("c")];
    const mirror = createBlockMirror();
    mirror.prime(blocks.slice(0, 2), 4);
    const restored = createBlockMirror();
    restored.restore(structuredClone(mirror.state()));
    const patch: BlockPatch = {
      reset: true,
      baseCount: 0,
      start: 0,
      deleteCount: 0,
      insert: blocks.slice(2),
      primed: { session: 4, count: 2 },
    };
    expect(markdownAfter("", restored.apply(patch))).toBe("a\n\nb\n\nc\n");
  });
});
