// Start-up benchmark: process start → the page's first render, and → a document named on the
// command line is shown; with the memory of the whole process tree at that moment, and the host's own
// steps on the way (the trace lines vellux prints with VELLUX_TRACE_STARTUP). The floor is measured the
// same way: a bare GTK + WebKitGTK window showing the small document's text (bareview.c, built on the fly).
// VELLUX_BINARY names another vellux build to measure.
// Run through scripts/bench (it builds first and provides a display).
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { treeMemory } from "./processTree.mjs";

const root = resolve(import.meta.dirname, "../..");
const vellux = process.env.VELLUX_BINARY ?? join(root, "build/vellux");
const runs = Number(process.env.BENCH_RUNS ?? 5);

function startOnce(binary, args, selector) {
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
      const steps = Object.fromEntries(
        [...text.matchAll(/^vellux-trace (\S+) ([\d.]+)$/gm)].map(([, step, ms]) => [step, Number(ms)]),
      );
      child.kill("SIGTERM");
      child.once("exit", () => {
        rmSync(dataHome, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
        resolveRun({ shownMs, steps, ...memory });
      });
    });
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(label, args, selector, count = runs, binary = vellux) {
  const results = [];
  await startOnce(binary, args, selector); // warm the file cache
  for (let i = 0; i < count; i++) results.push(await startOnce(binary, args, selector));
  console.log(
    `${label}: median ${median(results.map((r) => r.shownMs)).toFixed(0)} ms ` +
      `(min ${Math.min(...results.map((r) => r.shownMs)).toFixed(0)}, max ${Math.max(...results.map((r) => r.shownMs)).toFixed(0)}), ` +
      `memory RSS ${median(results.map((r) => r.rssMb)).toFixed(0)} MB, PSS ${median(results.map((r) => r.pssMb)).toFixed(0)} MB ` +
      `over ${count} runs`,
  );
  return results;
}

/** The medians of the host's steps, in the order they came, as "step ms". */
function stepsOf(results) {
  const names = Object.keys(results[0].steps).sort((a, b) => results[0].steps[a] - results[0].steps[b]);
  return names.map((name) => `${name} ${median(results.map((r) => r.steps[name] ?? NaN)).toFixed(0)}`).join(", ");
}

/** The floor program, compiled into `folder`. */
function buildBareView(folder) {
  const binary = join(folder, "bareview");
  const flags = execFileSync("pkg-config", ["--cflags", "--libs", "gtk+-3.0", "webkit2gtk-4.1"], { encoding: "utf8" });
  execFileSync("cc", ["-O2", "-o", binary, join(import.meta.dirname, "bareview.c"), ...flags.trim().split(/\s+/)]);
  return binary;
}

const folder = mkdtempSync(join(tmpdir(), "vellux-bench-doc-"));
const documentPath = join(folder, "bench.md");
writeFileSync(documentPath, "# Start-up benchmark\n\nA small document.\n");

await measure("start → first render", [], "#root > *");
const small = await measure("start → document from the command line shown", [documentPath], ".ProseMirror h1");
console.log(`  its steps (ms from main, medians): ${stepsOf(small)}`);
const floor = await measure("the floor, a bare web view: start → the same text", [documentPath], "", runs, buildBareView(folder));
const above = (key) => median(small.map((r) => r[key])) - median(floor.map((r) => r[key]));
console.log(`  vellux above the floor: shown +${above("shownMs").toFixed(0)} ms, PSS +${above("pssMb").toFixed(0)} MB`);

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
