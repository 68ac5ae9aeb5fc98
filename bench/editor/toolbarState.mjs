#!/usr/bin/env node
// The formatting toolbar's state (readToolbarState), read after every transaction: its time in a
// document of about 10 MB (36,000 top-level blocks: paragraphs with bold and italic text, headings,
// lists, code blocks) with a caret in the middle and with everything selected (Ctrl+A), once all bold
// and once with plain text. For comparison, TipTap's isMarkActive for bold over the same selections.
// Prints the median of the runs, in milliseconds.
//   node bench/editor/toolbarState.mjs [blocks, default 36000] [runs, default 21]
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
const load = async (path) => (await runnerImport(join(root, path))).module;
const { readToolbarState } = await load("ui/editor/commands/toolbarState.ts");
const { createEditorExtensions } = await load(
  "ui/editor/schema/editorExtensions.ts",
);
// The packages' ES module builds, as the front end's modules use them.
const esm = (name) => import(uiRequire.resolve(name).replace(/\.cjs$/, ".js"));
const { getSchema, isMarkActive } = await esm("@tiptap/core");
const { AllSelection, EditorState, TextSelection } =
  await esm("@tiptap/pm/state");

const blockCount = Number(process.argv[2] ?? 36000);
const runs = Number(process.argv[3] ?? 21);
const schema = getSchema(createEditorExtensions());
const { paragraph, heading, bulletList, listItem, codeBlock } = schema.nodes;
const bold = schema.marks.bold.create();
const italic = schema.marks.italic.create();
const words =
  "The quick brown fox jumps over the lazy dog while the toolbar reads its state once more, quickly. ";

/** A document of `blockCount` blocks; every text bold when `allBold`. */
function makeDoc(allBold) {
  const text = (value, marks = []) =>
    schema.text(value, allBold ? [bold, ...marks] : marks);
  const blocks = [];
  for (let index = 0; index < blockCount; index += 1) {
    const kind = index % 12;
    if (kind === 0)
      blocks.push(heading.create({ level: 2 }, text(`Section ${index}`)));
    else if (kind === 5)
      blocks.push(
        bulletList.create(
          null,
          [1, 2, 3].map((n) =>
            listItem.create(null, paragraph.create(null, text(`${words}${n}`))),
          ),
        ),
      );
    else if (kind === 9)
      blocks.push(
        codeBlock.create(
          { language: "js" },
          schema.text(`const x${index} = 1;\n`.repeat(8)),
        ),
      );
    else
      blocks.push(
        paragraph.create(null, [
          text(words),
          text("emphasis ", [italic]),
          text(words + words),
        ]),
      );
  }
  return schema.node("doc", null, blocks);
}

function medianMs(action) {
  const times = [];
  for (let run = 0; run < runs; run += 1) {
    const started = performance.now();
    action();
    times.push(performance.now() - started);
  }
  return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
}

const row = (label, cells) =>
  console.log(
    label.padEnd(34) + cells.map((cell) => cell.padStart(14)).join(""),
  );
for (const allBold of [false, true]) {
  const doc = makeDoc(allBold);
  const size = (doc.textContent.length / 1e6).toFixed(1);
  const caret = EditorState.create({
    schema,
    doc,
    selection: TextSelection.near(
      doc.resolve(Math.floor(doc.content.size / 2)),
    ),
  });
  const all = EditorState.create({
    schema,
    doc,
    selection: new AllSelection(doc),
  });
  row(
    `${blockCount} blocks, ${size} MB text, ${allBold ? "all bold" : "mixed"}`,
    ["caret", "Ctrl+A"],
  );
  row(
    "  readToolbarState",
    [caret, all].map((state) =>
      medianMs(() => readToolbarState(state)).toFixed(3),
    ),
  );
  row(
    "  TipTap isMarkActive(bold)",
    [caret, all].map((state) =>
      medianMs(() => isMarkActive(state, schema.marks.bold)).toFixed(3),
    ),
  );
}
