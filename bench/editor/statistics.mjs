#!/usr/bin/env node
// Status bar statistics: the time of one update after a one-character edit and after a caret move,
// in the formatted editor (a document of top-level blocks) and in Markdown source mode, and of the
// Markdown size after a one-character change, for documents of 1 MB and 10 MB.
// Prints the median of a few runs, in milliseconds.
//   node bench/editor/statistics.mjs [sizes in MB, default 1,10] [runs, default 7]
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
const load = async (path) =>
  (await runnerImport(join(root, "ui", path))).module;
const { createEditorSchema } = await load("editor/schema/editorSchema.ts");
const { createFormattedStatistics } = await load(
  "editor/statistics/formattedStatistics.ts",
);
const { createSourceStatistics } = await load(
  "editor/statistics/sourceStatistics.ts",
);
const { createChangedText } = await load("editor/conversion/textChange.ts");
const { utf8Length } = await load("editor/statistics/utf8Size.ts");

const sizes = (process.argv[2] ?? "1,10").split(",").map(Number);
const runs = Number(process.argv[3] ?? 7);
const schema = createEditorSchema();

const SENTENCE =
  "The quick brown fox doesn't jump over the lazy dog; l’été 3.14 e-mail. ";

/** Top-level blocks of about 280 characters (36,000 make 10 MB): paragraphs, headings, lists and code. */
function documentOf(megabytes) {
  const blocks = [];
  let characters = 0;
  const text = (n) => schema.text(SENTENCE.repeat(n).trim());
  for (let i = 0; characters < megabytes * 1_000_000; i += 1) {
    let block;
    if (i % 10 === 0)
      block = schema.nodes.heading.create({ level: 2 }, text(1));
    else if (i % 10 === 5)
      block = schema.nodes.bulletList.create(null, [
        schema.nodes.listItem.create(
          null,
          schema.nodes.paragraph.create(null, text(2)),
        ),
        schema.nodes.listItem.create(
          null,
          schema.nodes.paragraph.create(null, text(1)),
        ),
      ]);
    else if (i % 10 === 7)
      block = schema.nodes.codeBlock.create(
        null,
        schema.text("let x = 1;\n".repeat(25)),
      );
    else block = schema.nodes.paragraph.create(null, text(4));
    blocks.push(block);
    characters += block.textContent.length + 4;
  }
  return schema.nodes.doc.create(null, blocks);
}

/** A text built in one piece, as a text area hands it over. */
const flat = (text) => new TextDecoder().decode(new TextEncoder().encode(text));

function median(measure) {
  const times = [];
  for (let run = 0; run < runs; run += 1) times.push(measure(run));
  return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
}

function time(action) {
  const started = performance.now();
  action();
  return performance.now() - started;
}

const row = (label, cells) =>
  console.log(
    label.padEnd(34) + cells.map((cell) => cell.padStart(12)).join(""),
  );
row(
  "milliseconds (median)",
  sizes.map((size) => `${size} MB`),
);
const results = {};
for (const size of sizes) {
  const doc = documentOf(size);
  const middle = Math.floor(doc.content.size / 2);
  const figures = {};

  // Formatted: the first count of a document, then a keystroke in the middle, then a caret move.
  figures.formattedFirst = median(() => {
    const counter = createFormattedStatistics();
    return time(() => counter.statistics(doc, 1));
  });
  const formatted = createFormattedStatistics();
  formatted.statistics(doc, middle);
  let current = doc;
  const startOf = (index) => {
    let position = 0;
    for (let i = 0; i < index; i += 1) position += current.child(i).nodeSize;
    return position;
  };
  // A keystroke at the end of a text block near the middle: that block is replaced, as the editor does.
  figures.formattedEdit = median((run) => {
    let index = (current.childCount >> 1) + run;
    while (!current.child(index).isTextblock) index += 1;
    const block = current.child(index);
    const next = current.copy(
      current.content.replaceChild(
        index,
        block.type.create(block.attrs, schema.text(block.textContent + "x")),
      ),
    );
    const head = startOf(index) + block.nodeSize;
    const took = time(() => formatted.statistics(next, head));
    current = next;
    return took;
  });
  figures.formattedCaret = median((run) =>
    time(() => formatted.statistics(current, middle - 500 * (run + 1))),
  );

  // Source mode: the Markdown-sized text, a keystroke in the middle, a caret move.
  let text = flat(
    "Some *Markdown* text, don't l’été 3.14.\n".repeat(
      Math.ceil((size * 1_000_000) / 40),
    ),
  );
  const source = createSourceStatistics();
  figures.sourceFirst = median(() => {
    const counter = createSourceStatistics();
    return time(() => counter.statistics(text, 0));
  });
  source.statistics(text, text.length >> 1);
  figures.sourceEdit = median((run) => {
    const at = (text.length >> 1) + run * 7;
    const next = flat(text.slice(0, at) + "x" + text.slice(at));
    const took = time(() => source.statistics(next, at + 1));
    text = next;
    return took;
  });
  figures.sourceCaret = median((run) =>
    time(() => source.statistics(text, (text.length >> 2) + run * 997)),
  );

  // The Markdown size after a keystroke, as the conversion's text receiver follows it.
  const changed = createChangedText(text);
  changed.utf8Size();
  figures.sizeFirst = median(() => time(() => utf8Length(text)));
  figures.sizeEdit = median((run) => {
    const at = (text.length >> 1) + run;
    return time(() => {
      changed.apply({
        keepStart: at,
        keepEnd: changed.text().length - at,
        middle: "é",
      });
      changed.utf8Size();
    });
  });
  results[size] = figures;
}
const LABELS = {
  formattedFirst: "formatted: first count",
  formattedEdit: "formatted: after a 1-char edit",
  formattedCaret: "formatted: after a caret move",
  sourceFirst: "source: first count",
  sourceEdit: "source: after a 1-char edit",
  sourceCaret: "source: after a caret move",
  sizeFirst: "size: first count",
  sizeEdit: "size: after a 1-char edit",
};
for (const [key, label] of Object.entries(LABELS)) {
  row(
    label,
    sizes.map((size) => results[size][key].toFixed(3)),
  );
}
