// Black-box benchmark: the editor as a user meets it, measured from outside on the X display.
//   node bench/host/external.mjs [--peers] [sizes in KB, default 10,1000,10000]
// Run under xvfb-run (a 24-bit screen) after scripts/build; scripts/bench does both. With --peers, ReText
// (from Debian; installed here when missing) is measured the same way in the same run, interleaved.
// BENCH_CORES=N runs the editors on the first N cores only (scripts/bench --cores N sets it). With
// --floor, so is the floor: a bare GTK + WebKitGTK window that shows the file's text as plain text and lets
// it be edited (bareview.c, built on the fly), and vellux's distance above it is printed. VELLUX_BINARY
// names another vellux build to measure (an A/B against a saved build, say).
//
// For each editor, size and run: the editor starts with the generated document named on its command
// line; "shown" is the first screen capture holding 90 % of the text the settled window holds (settled:
// a screen at least 0.5 % text, unchanged for 1.5 s; an opening panel or bare window is less). Then a
// click in the middle of the window puts the caret there and 20 digits are typed at 50 ms intervals
// (digits, so that no spelling marks appear after typing stops);
// "last key on screen" is the time from the last key sent to the first capture holding all 20 glyphs.
// Memory is the PSS of the editor's whole process tree after typing. Captures come from a small X
// client (darkpixels.c) that counts the dark pixels of the screen about every 2 ms.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import os, { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { treeMemory } from "./processTree.mjs";

const root = resolve(import.meta.dirname, "../..");
const args = process.argv.slice(2);
const withPeers = args.includes("--peers");
const withFloor = args.includes("--floor");
const sizesKb = (args.find((arg) => !arg.startsWith("--")) ?? "10,1000,10000").split(",").map(Number);
const runs = Number(process.env.BENCH_RUNS ?? 3);
const KEYS = 20;

const now = () => Number(process.hrtime.bigint()) / 1e6; // CLOCK_MONOTONIC, as darkpixels prints

// BENCH_CORES=N runs each editor on the machine's first N cores only, as on a machine of N cores.
const cores = Number(process.env.BENCH_CORES ?? 0);
const allCores = os.availableParallelism();
const editorCores = () => (cores > 0 ? `0-${cores - 1}` : null);
const otherCores = () => (cores > 0 && cores < allCores ? `${cores}-${allCores - 1}` : null);
/** The command line, run on the given cores when there are any (taskset keeps the process id). */
const pinned = (command, onCores) => (onCores ? ["taskset", "-c", onCores, ...command] : command);
const sleep = (ms) => new Promise((resolveSleep) => setTimeout(resolveSleep, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** The screen as a stream of { at, dark } captures, kept in memory while the benchmark runs. */
function watchScreen(folder) {
  const binary = join(folder, "darkpixels");
  execFileSync("cc", ["-O2", "-o", binary, join(import.meta.dirname, "darkpixels.c"), "-lXext", "-lX11"]);
  const [width, height] = execFileSync("xdotool", ["getdisplaygeometry"], { encoding: "utf8" }).trim().split(" ");
  // With BENCH_CORES the screen reader stays off the editor's cores: it reads the whole screen every
  // ~2 ms, which takes a core of its own.
  const reader = pinned([binary, "0", "0", width, height], otherCores());
  const child = spawn(reader[0], reader.slice(1), { stdio: ["ignore", "pipe", "inherit"] });
  const area = Number(width) * Number(height);
  const captures = [];
  createInterface({ input: child.stdout }).on("line", (line) => {
    const [at, dark] = line.split(" ").map(Number);
    captures.push({ at, dark });
    if (captures.length > 200000) captures.splice(0, 100000);
  });
  return { captures, area, stop: () => child.kill() };
}

/** Waits until the dark-pixel count has stayed within `tolerance` for `quietMs`; the captures since `from`. */
async function settle(screen, from, { quietMs = 1500, limitMs = 180000, tolerance = 30, minimum = 0 } = {}) {
  for (;;) {
    await sleep(50);
    const seen = screen.captures.filter((capture) => capture.at >= from);
    const last = seen.at(-1);
    if (last && last.dark >= minimum) {
      const moved = seen.findLast((capture) => Math.abs(capture.dark - last.dark) > tolerance);
      if (last.at - (moved?.at ?? from) >= quietMs) return seen;
    }
    if (now() - from > limitMs) throw new Error(`the screen did not settle within ${limitMs / 1000} s`);
  }
}

/** The captures where the count changed, as "ms:count" from `from` (for BENCH_DEBUG). */
function changesOf(captures, from) {
  return captures
    .filter((capture, i) => i === 0 || capture.dark !== captures[i - 1].dark)
    .map((capture) => `${Math.round(capture.at - from)}:${capture.dark}`)
    .join(" ");
}

function xdotool(...command) {
  return execFileSync("xdotool", command, { encoding: "utf8" });
}

function windowOf(pid) {
  const ids = xdotool("search", "--sync", "--onlyvisible", "--pid", String(pid)).trim().split("\n");
  const geometry = Object.fromEntries(
    xdotool("getwindowgeometry", "--shell", ids[0])
      .trim()
      .split("\n")
      .map((line) => line.split("=")),
  );
  return { x: Number(geometry.X), y: Number(geometry.Y), width: Number(geometry.WIDTH), height: Number(geometry.HEIGHT) };
}

function stop(child) {
  return new Promise((resolveStop) => {
    if (child.exitCode !== null) return resolveStop();
    const force = setTimeout(() => child.kill("SIGKILL"), 3000);
    child.once("exit", () => {
      clearTimeout(force);
      resolveStop();
    });
    child.kill("SIGTERM");
  });
}

// An editor's helper processes may still write into its folders for a moment after it exited; a
// folder that will not go is left behind rather than ending the run.
function removeHome(home) {
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 300 });
  } catch (error) {
    console.warn(`left ${home} behind: ${error.message}`);
  }
}

async function measureOnce(screen, editor, path) {
  const home = mkdtempSync(join(tmpdir(), "vellux-external-"));
  // No blinking caret: it would keep the screen from settling.
  mkdirSync(join(home, "config/gtk-3.0"), { recursive: true });
  writeFileSync(join(home, "config/gtk-3.0/settings.ini"), "[Settings]\ngtk-cursor-blink=false\n");
  const env = {
    ...process.env,
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_DATA_HOME: join(home, "data"),
    HOME: home,
    GSETTINGS_BACKEND: "memory",
    QT_QPA_PLATFORMTHEME: "gtk3",
  };
  await sleep(500);
  const started = now();
  const [command, ...commandArgs] = pinned([editor.command, ...editor.args, path], editorCores());
  const child = spawn(command, commandArgs, { env, stdio: "ignore" });
  try {
    const opening = await settle(screen, started, { minimum: 0.005 * screen.area });
    if (process.env.BENCH_DEBUG) console.log(editor.name, "opening", changesOf(opening, started));
    const full = opening.at(-1).dark;
    const shownMs = opening.find((capture) => capture.dark >= 0.9 * full).at - started;

    // The floor is compared for opening and memory only.
    if (editor.floor) return { shownMs, keyMs: NaN, pssMb: treeMemory(child.pid).pssMb };
    const area = windowOf(child.pid);
    xdotool("mousemove", String(area.x + Math.round(area.width / 2)), String(area.y + Math.round(area.height / 2)));
    xdotool("click", "1");
    const before = (await settle(screen, now(), { quietMs: 800 })).at(-1).dark;
    xdotool("type", "--delay", "50", "1234567890123456789".slice(0, KEYS - 1));
    await sleep(50);
    const sending = now();
    xdotool("key", "0");
    const sent = (sending + now()) / 2;
    const typed = await settle(screen, sent, { quietMs: 1500 });
    if (process.env.BENCH_DEBUG) console.log(editor.name, "typing", before, changesOf(typed, sent));
    const after = typed.at(-1).dark;
    const glyph = (after - before) / KEYS;
    if (glyph < 5) throw new Error(`${editor.name}: the typed keys did not show (${after - before} dark pixels)`);
    const landed = typed.find((capture) => Math.abs(capture.dark - after) <= glyph / 2);
    const memory = treeMemory(child.pid);
    return { shownMs, keyMs: Math.max(0, landed.at - sent), pssMb: memory.pssMb };
  } finally {
    await stop(child);
    removeHome(home);
  }
}

function ensureReText() {
  if (spawnSync("sh", ["-c", "command -v retext"]).status === 0) return;
  console.log("installing ReText from Debian for the comparison");
  const sudo = process.getuid() === 0 ? [] : ["sudo"];
  const install = ["apt-get", "install", "-y", "-q", "--no-install-recommends", "retext"];
  const result = spawnSync(sudo[0] ?? install[0], [...sudo.slice(1), ...(sudo.length ? install : install.slice(1))], {
    stdio: "inherit",
    env: { ...process.env, DEBIAN_FRONTEND: "noninteractive" },
  });
  if (result.status !== 0) throw new Error("ReText could not be installed");
}

/** The floor program, compiled into `folder`. */
function buildBareView(folder) {
  const binary = join(folder, "bareview");
  const flags = execFileSync("pkg-config", ["--cflags", "--libs", "gtk+-3.0", "webkit2gtk-4.1"], { encoding: "utf8" });
  execFileSync("cc", ["-O2", "-o", binary, join(import.meta.dirname, "bareview.c"), ...flags.trim().split(/\s+/)]);
  return binary;
}

const editors = [{ name: "vellux", command: process.env.VELLUX_BINARY ?? join(root, "build/vellux"), args: [] }];
if (withPeers) {
  ensureReText();
  editors.push({ name: "ReText", command: "retext", args: [] });
}

const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
const { module: sample } = await runnerImport(join(root, "bench/conversion/page/sampleMarkdown.ts"));
const folder = mkdtempSync(join(tmpdir(), "vellux-external-docs-"));
const screen = watchScreen(folder);
if (withFloor) editors.push({ name: "bare web view", command: buildBareView(folder), args: [], floor: true });
try {
  const results = new Map(); // "size/editor" → runs
  const documents = sizesKb.map((kb) => {
    const path = join(folder, `document-${kb}kb.md`);
    writeFileSync(path, sample.sampleMarkdown(kb * 1000));
    return { kb, path };
  });
  // One start of each editor first, not counted, so every counted run finds its files in the cache.
  for (const editor of editors) await measureOnce(screen, editor, documents[0].path);
  for (let run = 0; run < runs; run += 1) {
    for (const { kb, path } of documents) {
      for (const editor of editors) {
        const key = `${kb}/${editor.name}`;
        const result = await measureOnce(screen, editor, path);
        results.set(key, [...(results.get(key) ?? []), result]);
      }
    }
  }
  for (const { kb } of documents) {
    const summary = editors.map((editor) => {
      const measured = results.get(`${kb}/${editor.name}`);
      return {
        name: editor.name,
        shownMs: median(measured.map((r) => r.shownMs)),
        keyMs: median(measured.map((r) => r.keyMs)),
        pssMb: median(measured.map((r) => r.pssMb)),
      };
    });
    const parts = summary.map(
      (s) =>
        `${s.name} shown ${(s.shownMs / 1000).toFixed(2)} s, ${Number.isNaN(s.keyMs) ? "" : `last key on screen ${s.keyMs.toFixed(0)} ms, `}PSS ${s.pssMb.toFixed(0)} MB`,
    );
    const [ours] = summary;
    for (const [index, peer] of summary.entries()) {
      if (index === 0) continue;
      // The floor's PSS falls with other WebKit programs on the machine as vellux's does (shared pages
      // are divided among the processes that map them), so compare them within one run.
      parts.push(
        editors[index].floor
          ? `vellux above the floor: shown +${((ours.shownMs - peer.shownMs) / 1000).toFixed(2)} s, PSS +${(ours.pssMb - peer.pssMb).toFixed(0)} MB`
          : `vellux/${peer.name}: shown ${(ours.shownMs / peer.shownMs).toFixed(2)}×, key ${(ours.keyMs / Math.max(1, peer.keyMs)).toFixed(2)}×, PSS ${(ours.pssMb / peer.pssMb).toFixed(2)}×`,
      );
    }
    console.log(`${String(kb).padStart(6)} KB | ${parts.join(" | ")} (medians of ${runs} runs)`);
  }
} finally {
  screen.stop();
  rmSync(folder, { recursive: true, force: true });
}
