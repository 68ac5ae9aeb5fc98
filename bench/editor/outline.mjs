#!/usr/bin/env node
// The outline sidebar's work per editor transaction, in Node: the entries after a one-character edit
// (in a paragraph and in a heading) and the active entry after a caret move, in documents of 1 MB and
// 10 MB with about 2,000 headings, and the first reading of each document for comparison. Prints
// medians in milliseconds.
//   node bench/editor/outline.mjs [runs, default 200]
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
const load = async (path) => (await runnerImport(join(root, path))).module;
const { createEditorSchema } = await load("ui/editor/schema/editorSchema.ts");
const { createOutlineModel } = await load("ui/editor/outline/outlineModel.ts");
// The package's CommonJS build, as require resolves it: its exports are on the default export.
const pmState = await import(uiRequire.resolve("@tiptap/pm/state"));
const { EditorState, TextSelection } = pmState.EditorState
  ? pmState
  : pmState.default;

const runs = Number(process.argv[2] ?? 200);
const schema = createEditorSchema();
const { doc, paragraph, heading, blockquote, bulletList, listItem } =
  schema.nodes;

const words =
  "the outline lists every heading of the document in order with its level ";
const sentence = (length, seed) =>
  (
    words.slice(seed % 20) + words.repeat(Math.ceil(length / words.length))
  ).slice(0, length);

/**
 * `blocks` top-level blocks of about `size` bytes in all: a heading every `every` blocks, a quote or a
 * list every 50 blocks (so nested blocks are walked too), paragraphs otherwise.
 */
function documentOf(size, blocks, every) {
  const paragraphLength = Math.round(size / (blocks - blocks / every));
  const children = [];
  for (let i = 0; i < blocks; i += 1) {
    if (i % every === 0)
      children.push(
        heading.create({ level: 1 + (i % 3) }, schema.text(`Heading ${i}`)),
      );
    else if (i % 50 === 25)
      children.push(
        blockquote.create(
          null,
          paragraph.create(null, schema.text(sentence(paragraphLength, i))),
        ),
      );
    else if (i % 50 === 35)
      children.push(
        bulletList.create(null, [
          listItem.create(
            null,
            paragraph.create(
              null,
              schema.text(sentence(paragraphLength / 2, i)),
            ),
          ),
          listItem.create(
            null,
            paragraph.create(
              null,
              schema.text(sentence(paragraphLength / 2, i + 1)),
            ),
          ),
        ]),
      );
    else
      children.push(
        paragraph.create(null, schema.text(sentence(paragraphLength, i))),
      );
  }
  return doc.create(null, children);
}

const median = (times) =>
  times.sort((a, b) => a - b)[Math.floor(times.length / 2)];

/** The position inside the text of the first top-level block at or after `index` passing `test`. */
function textPositionIn(state, index, test) {
  let pos = 0;
  for (let i = 0; i < state.doc.childCount; i += 1) {
    const block = state.doc.child(i);
    if (i >= index && test(block)) return pos + 2;
    pos += block.nodeSize;
  }
  throw new Error("no such block");
}

function measure(label, size, blocks, every) {
  const initial = EditorState.create({ doc: documentOf(size, blocks, every) });
  const middle = Math.floor(blocks / 2);
  const inParagraph = textPositionIn(
    initial,
    middle,
    (block) => block.type === paragraph,
  );
  const inHeading = textPositionIn(
    initial,
    middle,
    (block) => block.type === heading,
  );

  const cold = [];
  for (let run = 0; run < 5; run += 1) {
    const model = createOutlineModel();
    const started = performance.now();
    model.read(initial);
    cold.push(performance.now() - started);
  }

  const model = createOutlineModel();
  const { entries } = model.read(initial);
  let state = initial;
  const timed = (makeTransaction) => {
    const times = [];
    // The first runs compile the code; only the later ones count.
    for (let run = 0; run < runs * 1.25; run += 1) {
      state = state.apply(makeTransaction(state, run));
      const started = performance.now();
      model.read(state);
      if (run >= runs / 4) times.push(performance.now() - started);
    }
    return median(times);
  };
  const paragraphEdit = timed((s) => s.tr.insertText("x", inParagraph));
  const headingEdit = timed((s) => s.tr.insertText("x", inHeading));
  const caretMove = timed((s, run) =>
    s.tr.setSelection(
      TextSelection.near(
        s.doc.resolve(run % 2 ? inParagraph : s.doc.content.size - 2),
      ),
    ),
  );
  const bytes = (initial.doc.textContent.length / 1024 / 1024).toFixed(1);
  console.log(
    `${label.padEnd(6)} ${String(blocks).padStart(7)} blocks ${String(entries.length).padStart(6)} headings ${bytes.padStart(5)} MB of text | ` +
      `first reading ${median(cold).toFixed(2)} | edit in a paragraph ${paragraphEdit.toFixed(3)} | ` +
      `edit in a heading ${headingEdit.toFixed(3)} | caret move ${caretMove.toFixed(4)}`,
  );
}

console.log(`outline update per transaction, median ms of ${runs} runs`);
measure("1 MB", 1024 * 1024, 4000, 2);
measure("10 MB", 10 * 1024 * 1024, 36000, 18);
