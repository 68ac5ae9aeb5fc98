#!/usr/bin/env node
// Hostile documents in Node, through the same code the conversion worker runs: for each document of
// `bench/conversion/page/hostileMarkdown.ts`, the time to open it (Markdown → HTML in parts, the
// schema's reading of each part under jsdom, the canonical Markdown of the blocks) and the time of
// the Markdown derivation after a one-character edit in the middle. Each document runs in a child
// process of its own, stopped after a time limit, so one that takes minutes shows as such.
//   node bench/conversion/hostile.mjs [names, comma separated, default all] [limit in s, default 60]
//   REMARK=1 also times remark's own reading of the text (the reference pipeline).
import { spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
const load = async (path) => (await runnerImport(join(root, path))).module;

const child = process.argv[2] === "--one";

if (!child) {
  const { HOSTILE_MARKDOWN } = await load(
    "bench/conversion/page/hostileMarkdown.ts",
  );
  const names = process.argv[2]
    ? process.argv[2].split(",")
    : Object.keys(HOSTILE_MARKDOWN);
  const limitS = Number(process.argv[3] ?? 60);
  for (const name of names) {
    const run = spawnSync(
      process.execPath,
      [import.meta.filename, "--one", name],
      {
        encoding: "utf8",
        timeout: limitS * 1000,
        maxBuffer: 1 << 24,
      },
    );
    const label = name.padEnd(30);
    if (run.error || run.status !== 0) {
      const why =
        run.error?.code === "ETIMEDOUT"
          ? `no answer after ${limitS} s`
          : (run.stderr
              .trim()
              .split("\n")
              .filter((line) => /Error/.test(line))
              .at(-1) ?? "failed");
      console.log(`${label} | ${why}`);
    } else console.log(`${label} | ${run.stdout.trim()}`);
  }
  process.exit(0);
}

// One document, in this process.
const { JSDOM } = uiRequire("jsdom");
const dom = new JSDOM("<!doctype html><html><body></body></html>");
globalThis.window = dom.window;
globalThis.document = dom.window.document;
for (const key of ["Node", "Element", "HTMLElement", "DOMParser", "Text"])
  globalThis[key] = dom.window[key];
globalThis.navigator ??= dom.window.navigator;

const { HOSTILE_MARKDOWN } = await load(
  "bench/conversion/page/hostileMarkdown.ts",
);
const { createConversions } = await load("ui/editor/conversion/conversions.ts");
const { createDocumentFixture } = await load("ui/testing/editorDocument.ts");
const { createEditorCodec } = await load("ui/editor/schema/editorSchema.ts");
const { createParsedDocCache } = await load(
  "ui/editor/schema/parsedDocCache.ts",
);
const { createBlockMirror } = await load(
  "ui/editor/conversion/blockMarkdown.ts",
);
const { answerConversionRequest } = await load(
  "ui/editor/conversion/answerConversionRequest.ts",
);
const { readWithRemark } = await load("ui/editor/conversion/markdownToHtml.ts");
const transformModule = await import(uiRequire.resolve("@tiptap/pm/transform"));
const Transform =
  transformModule.Transform ?? transformModule.default.Transform;

const name = process.argv[3];
const markdown = HOSTILE_MARKDOWN[name]();

// The worker's side, timed apart from the page's: requests answered as the worker answers them.
const mirror = createBlockMirror();
let nextId = 0;
let workerMs = 0;
const answer = (request, onPart) => {
  const start = performance.now();
  const reply = answerConversionRequest(request, mirror, (part) =>
    onPart?.(part.result),
  );
  workerMs += performance.now() - start;
  if (!reply.ok) throw new Error(reply.message);
  return reply.result;
};
const runner = {
  markdownToHtml: async (text, onPart) =>
    answer(
      { id: ++nextId, op: "markdownToHtml", text, inParts: !!onPart },
      onPart,
    ),
  htmlToMarkdown: async (text) =>
    answer({ id: ++nextId, op: "htmlToMarkdown", text }),
  blocksToMarkdown: async (patch) =>
    answer({ id: ++nextId, op: "blocksToMarkdown", patch }),
  primeBlocks: async (blocks, session) => {
    answer({ id: ++nextId, op: "primeBlocks", blocks, session });
  },
};
const codec = createEditorCodec();
const parsedDocs = createParsedDocCache();
const conversions = createConversions({
  store: createDocumentFixture(),
  runner,
  codec,
  parsedDocs,
});

const openStart = performance.now();
const opened = await conversions.markdownToEditor(markdown);
const openMs = performance.now() - openStart;
const openWorkerMs = workerMs;
const doc = parsedDocs.take(opened.editorContent);

// A letter typed into the text nearest the middle of the document.
let position = -1;
doc.descendants((node, pos) => {
  if (position >= 0) return false;
  if (node.isText && pos + node.nodeSize > doc.content.size / 2)
    position = Math.max(pos, Math.floor(doc.content.size / 2));
  return true;
});
let editMs = NaN;
if (position >= 0) {
  const edited = new Transform(doc).insert(
    position,
    codec.schema.text("x"),
  ).doc;
  workerMs = 0;
  const editStart = performance.now();
  await conversions.reconcileCanonicalFromEditorDoc(edited);
  editMs = performance.now() - editStart;
}
const editWorkerMs = workerMs;

let remark = "";
if (process.env.REMARK) {
  const start = performance.now();
  readWithRemark(markdown);
  remark = ` | remark reads it in ${(performance.now() - start).toFixed(0)} ms`;
}
console.log(
  `${(markdown.length / 1000).toFixed(0).padStart(6)} KB, ${doc.childCount} blocks | open ${openMs.toFixed(0)} ms (worker ${openWorkerMs.toFixed(0)}) | ` +
    `edit → Markdown ${editMs.toFixed(1)} ms (worker ${editWorkerMs.toFixed(1)})${remark}`,
);
