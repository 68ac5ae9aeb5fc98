#!/usr/bin/env node
// Conversion and typing benchmark in Chromium: builds the bench page, serves it on 127.0.0.1 and
// prints, per document size, the time to open a Markdown text (editor content shown, canonical
// Markdown known) and, per keystroke, the main thread's busy time and the delay until the store's
// Modified state is current.
//   node bench/conversion/run.mjs [sizes in KB, comma separated] [keystrokes]
import { startBenchPage } from "./benchPage.mjs";

const hostileRun = process.argv[2] === "hostile";
const sizesKb = hostileRun
  ? []
  : (process.argv[2] ?? "10,100,1000,10000").split(",").map(Number);
const keystrokes = Number(
  process.argv[hostileRun ? 4 : 3] ?? (hostileRun ? 10 : 20),
);

const { url, browser, close } = await startBenchPage();
const typingLine = (t) =>
  `keystroke busy median ${t.busyMedianMs.toFixed(1)} ms, max ${t.busyMaxMs.toFixed(1)} ms; to next frame median ${t.frameMedianMs.toFixed(1)} ms | ` +
  `Modified current: median ${t.modifiedMedianMs.toFixed(0)} ms, after last key ${t.lastKeystrokeToModifiedMs.toFixed(0)} ms | ` +
  `long tasks ${t.longTasks} (longest ${t.longestTaskMs.toFixed(0)} ms)`;

async function runHostile(names) {
  for (const name of names) {
    const page = await browser.newPage();
    page.on("pageerror", (e) => console.error("page error:", e.message));
    await page.goto(url);
    await page.waitForFunction(() => window.__benchReady === true);
    const started = performance.now();
    const run = page.evaluate(
      ([n, count]) => window.__bench.hostile(n, count),
      [name, keystrokes],
    );
    const timeout = new Promise((r) => setTimeout(() => r(null), 120_000));
    const result = await Promise.race([run, timeout]);
    const label = name.padEnd(22);
    if (!result)
      console.log(
        `${label} | no answer after ${((performance.now() - started) / 1000).toFixed(0)} s`,
      );
    else if (result.error)
      console.log(
        `${label} | failed after ${((performance.now() - started) / 1000).toFixed(1)} s: ${result.error}`,
      );
    else {
      const o = result.opened;
      console.log(
        `${label} | open ${o.totalMs.toFixed(0).padStart(6)} ms (convert ${o.convertMs.toFixed(0)}, load ${o.loadMs.toFixed(0)}, ` +
          `paint ${o.paintMs.toFixed(0)}) | ${typingLine(result.typing)}`,
      );
    }
    await page.close().catch(() => {});
  }
}

try {
  if (hostileRun) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__benchReady === true);
    const all = await page.evaluate(() => window.__bench.hostileNames());
    await page.close();
    await runHostile(process.argv[3] ? process.argv[3].split(",") : all);
  }
  const rows = [];
  for (const kb of sizesKb) {
    // A fresh page per size, so one size's garbage does not weigh on the next.
    const page = await browser.newPage();
    page.on("pageerror", (e) => console.error("page error:", e.message));
    await page.goto(
      url + (process.env.VARIANT ? `?variant=${process.env.VARIANT}` : ""),
    );
    await page.waitForFunction(() => window.__benchReady === true);
    if (process.env.PHASES) {
      const md = await page.evaluate(
        (bytes) => window.__bench.sampleMarkdown(bytes),
        kb * 1000,
      );
      for (let i = 0; i < 3; i += 1)
        console.log(
          kb,
          "KB phases",
          JSON.stringify(
            await page.evaluate((m) => window.__bench.phases(m), md),
          ),
        );
    }
    // The first open in a fresh page also pays for starting the conversion worker.
    const cold =
      kb <= 1000
        ? await page.evaluate(
            (bytes) =>
              window.__bench.open(window.__bench.sampleMarkdown(bytes, 7)),
            kb * 1000,
          )
        : null;
    if (cold)
      console.log(
        `${String(kb).padStart(6)} KB | first open in a fresh page ${cold.totalMs.toFixed(0)} ms`,
      );
    // OPENS=n opens the document n more times and prints the median, for comparing changes on a busy machine.
    if (process.env.OPENS) {
      const times = [];
      for (let i = 0; i < Number(process.env.OPENS); i += 1) {
        times.push(
          (
            await page.evaluate(
              (args) =>
                window.__bench.open(window.__bench.sampleMarkdown(...args)),
              [kb * 1000, 20 + i],
            )
          ).totalMs,
        );
      }
      times.sort((a, b) => a - b);
      console.log(
        `${String(kb).padStart(6)} KB | opens ${times.map((t) => t.toFixed(0)).join(" ")} ms; median ${times[times.length >> 1].toFixed(0)} ms`,
      );
    }
    const [result] = await page.evaluate(
      ([bytes, count]) => window.__bench.run([bytes], count, 120),
      [kb * 1000, kb >= 10000 ? Math.min(keystrokes, 5) : keystrokes],
    );
    if (process.env.PHASES) {
      for (let i = 0; i < 5; i += 1)
        console.log(
          kb,
          "KB keystroke parts",
          JSON.stringify(
            await page.evaluate(() => window.__bench.keystrokeParts()),
          ),
        );
    }
    await page.close();
    rows.push(result);
    const o = result.opened,
      t = result.typing;
    console.log(
      `${(result.bytes / 1e3).toFixed(0).padStart(6)} KB | open ${o.totalMs.toFixed(0).padStart(6)} ms ` +
        `(convert ${o.convertMs.toFixed(0)}, load ${o.loadMs.toFixed(0)}, paint ${o.paintMs.toFixed(0)}; dirty ${o.isDirty}; ` +
        `long tasks ${o.longTasks}, longest ${o.longestTaskMs.toFixed(0)} ms) | ` +
        typingLine(t),
    );
  }
} finally {
  await close();
}
