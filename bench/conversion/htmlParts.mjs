#!/usr/bin/env node
// The worker's HTML request of an open, in Node: reading the sample document (fast reading, in the
// pieces opening uses) and writing its HTML in parts of 200 blocks, in one walk (`writeHtml`) and
// through unified (`writeHtmlWithUnified`), then the whole request (`markdownToHtmlInParts`).
// Medians of 7 runs after one to warm up.
//   node bench/conversion/htmlParts.mjs [size in KB, default 10000]
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
const load = async (path) => (await runnerImport(join(root, path))).module;

const { sampleMarkdown } = await load(
  "bench/conversion/page/sampleMarkdown.ts",
);
const {
  markdownToHtmlInParts,
  readWithRemark,
  writeHtml,
  writeHtmlWithUnified,
} = await load("ui/editor/conversion/markdownToHtml.ts");
const { fastMarkdownToMdast } = await load(
  "ui/editor/conversion/fastMarkdown/fastMarkdownToMdast.ts",
);
const { independentPieces } = await load(
  "ui/editor/conversion/fastMarkdown/independentPieces.ts",
);

const kb = Number(process.argv[2] ?? 10_000);
const markdown = sampleMarkdown(kb * 1000);
const timed = (work) => {
  const start = performance.now();
  work();
  return performance.now() - start;
};
const parts = () => {
  let blocks = [];
  for (const piece of independentPieces(markdown, 200_000)) {
    blocks = blocks.concat(fastMarkdownToMdast(piece, readWithRemark).children);
  }
  const roots = [];
  for (let start = 0; start < blocks.length; start += 200) {
    roots.push({ type: "root", children: blocks.slice(start, start + 200) });
  }
  return roots;
};

const runs = {
  read: [],
  "write in one walk": [],
  "write through unified": [],
  "whole request": [],
};
for (let i = 0; i < 8; i += 1) {
  let roots;
  const read = timed(() => (roots = parts()));
  const direct = timed(() => roots.forEach(writeHtml));
  const unified = timed(() => roots.forEach(writeHtmlWithUnified));
  const whole = timed(() => markdownToHtmlInParts(markdown, () => {}));
  if (i === 0) continue;
  runs.read.push(read);
  runs["write in one walk"].push(direct);
  runs["write through unified"].push(unified);
  runs["whole request"].push(whole);
}
const median = (values) =>
  values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(
  `${kb} KB | ` +
    Object.entries(runs)
      .map(([name, values]) => `${name} ${median(values).toFixed(0)} ms`)
      .join(", "),
);
