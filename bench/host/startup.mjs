// Start-up benchmark: process start → the page's first render, and → a document named on the
// command line is shown; with the memory of the whole process tree at that moment.
// Run through scripts/bench (it builds first and provides a display).
import { spawn } from "node:child_process";
import { mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { treeMemory } from "./processTree.mjs";

const root = resolve(import.meta.dirname, "../..");
const binary = join(root, "build/vellux");
const runs = Number(process.env.BENCH_RUNS ?? 5);

function startOnce(args, selector) {
  return new Promise((resolveRun, reject) => {
    const dataHome = mkdtempSync(join(tmpdir(), "vellux-bench-"));
    const started = performance.now();
    const child = spawn(binary, args, {
      env: { ...process.env, VELLUX_TRACE_STARTUP: selector, XDG_DATA_HOME: dataHome, GSETTINGS_BACKEND: "memory" },
      stdio: ["ignore", "pipe", "ignore"],
    });
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`nothing matched ${selector} within 180 s`));
    }, 180000);
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      if (!text.includes("vellux-trace ready")) return;
      clearTimeout(timer);
      const shownMs = performance.now() - started;
      const memory = treeMemory(child.pid);
      child.kill("SIGTERM");
      child.once("exit", () => {
        rmSync(dataHome, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
        resolveRun({ shownMs, ...memory });
      });
    });
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(label, args, selector, count = runs) {
  const results = [];
  await startOnce(args, selector); // warm the file cache
  for (let i = 0; i < count; i++) results.push(await startOnce(args, selector));
  console.log(
    `${label}: median ${median(results.map((r) => r.shownMs)).toFixed(0)} ms ` +
      `(min ${Math.min(...results.map((r) => r.shownMs)).toFixed(0)}, max ${Math.max(...results.map((r) => r.shownMs)).toFixed(0)}), ` +
      `memory RSS ${median(results.map((r) => r.rssMb)).toFixed(0)} MB, PSS ${median(results.map((r) => r.pssMb)).toFixed(0)} MB ` +
      `over ${count} runs`,
  );
}

const folder = mkdtempSync(join(tmpdir(), "vellux-bench-doc-"));
const documentPath = join(folder, "bench.md");
writeFileSync(documentPath, "# Start-up benchmark\n\nA small document.\n");

await measure("start → first render", [], "#root > *");
await measure("start → document from the command line shown", [documentPath], ".ProseMirror h1");

// Large documents in the app's own web view: the same generated text the conversion benchmark opens.
const { createRequire } = await import("node:module");
const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
const { module: sample } = await runnerImport(join(root, "bench/conversion/page/sampleMarkdown.ts"));
for (const megabytes of (process.env.BENCH_DOC_MB ?? "1,10").split(",").map(Number)) {
  const path = join(folder, `bench-${megabytes}mb.md`);
  writeFileSync(path, sample.sampleMarkdown(megabytes * 1_000_000));
  await measure(`start → ${megabytes} MB document shown`, [path], ".ProseMirror h1", megabytes >= 10 ? 2 : 3);
}
