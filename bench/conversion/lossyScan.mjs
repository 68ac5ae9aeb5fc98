#!/usr/bin/env node
// Opening: what finding the content the formatted editor cannot keep adds to the conversion
// worker's reading of a document (Markdown → HTML in parts, as an open runs it), for ordinary
// documents of each size. Prints the medians of a few runs, in milliseconds.
//   node bench/conversion/lossyScan.mjs [sizes in KB, default 1024,10240] [runs, default 3]
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
const load = async (path) => (await runnerImport(join(root, path))).module;
const { markdownToHtmlInParts } = await load(
  "ui/editor/conversion/markdownToHtml.ts",
);
const { createLossyCounter } = await load(
  "ui/editor/conversion/lossyContent.ts",
);
const { readWithRemark } = await load("ui/editor/conversion/markdownToHtml.ts");
const { fastMarkdownToMdast } = await load(
  "ui/editor/conversion/fastMarkdown/fastMarkdownToMdast.ts",
);
const { sampleMarkdown } = await load(
  "bench/conversion/page/sampleMarkdown.ts",
);

const sizes = (process.argv[2] ?? "1024,10240").split(",").map(Number);
const runs = Number(process.argv[3] ?? 3);

const median = (values) =>
  values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const time = (run) => {
  const start = performance.now();
  run();
  return performance.now() - start;
};

for (const kb of sizes) {
  const text = sampleMarkdown(kb * 1024);
  const tree = fastMarkdownToMdast(text, readWithRemark);
  const without = [];
  const withCount = [];
  const walkOnly = [];
  // Interleaved, so both variants meet the same load on the machine.
  for (let i = 0; i < runs; i += 1) {
    without.push(time(() => markdownToHtmlInParts(text, () => {})));
    withCount.push(
      time(() => markdownToHtmlInParts(text, () => {}, createLossyCounter())),
    );
    walkOnly.push(time(() => createLossyCounter().add(tree.children)));
  }
  const [a, b, w] = [median(without), median(withCount), median(walkOnly)];
  console.log(
    `${kb} KB: reading ${a.toFixed(0)} ms, with the lossy check ${b.toFixed(0)} ms ` +
      `(the check alone ${w.toFixed(1)} ms, ${((100 * w) / a).toFixed(1)} % of the reading)`,
  );
}
