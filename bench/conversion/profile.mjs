#!/usr/bin/env node
// Profiles keystrokes in Chromium with the bench page: opens a generated document of the given size,
// starts the CPU profiler, types into the middle of it and prints the functions that took most of the
// main thread's time (self time, and time including callees), with their share.
//   node bench/conversion/profile.mjs [size in KB, default 10000] [keystrokes, default 5] [rows, default 25]
// A size written "hostile:NAME" opens the document of that name in page/hostileMarkdown.ts instead.
import { writeFileSync } from "node:fs";
import { startBenchPage } from "./benchPage.mjs";

const size = process.argv[2] ?? "10000";
const hostile = size.startsWith("hostile:") ? size.slice("hostile:".length) : null;
const kb = hostile ?? Number(size);
const keystrokes = Number(process.argv[3] ?? 5);
const rows = Number(process.argv[4] ?? 25);

const { url, browser, close } = await startBenchPage({
  build: !process.env.NOBUILD,
  minify: false,
});
try {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.__benchReady === true);
  await page.evaluate(
    ([bytes, name]) =>
      window.__bench.open(
        name === null
          ? window.__bench.sampleMarkdown(bytes)
          : window.__bench.hostileMarkdown(name),
      ),
    [hostile === null ? kb * 1000 : 0, hostile],
  );
  // One keystroke first: the caret goes to the middle and the blocks around it are drawn unprofiled.
  await page.evaluate(() => window.__bench.type(1, 150));
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
  const typing = await page.evaluate(
    (count) => window.__bench.type(count, 150),
    keystrokes,
  );
  const { profile } = await cdp.send("Profiler.stop");
  if (process.env.PROFILE_OUT)
    writeFileSync(process.env.PROFILE_OUT, JSON.stringify(profile));
  console.log(
    `${hostile ?? `${kb} KB`}: keystroke busy median ${typing.busyMedianMs.toFixed(1)} ms, max ${typing.busyMaxMs.toFixed(1)} ms; Modified median ${typing.modifiedMedianMs.toFixed(0)} ms`,
  );

  // Self time per node from the samples, then per function, with totals through the call tree.
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  for (let i = 0; i < profile.samples.length; i += 1) {
    const dt = profile.timeDeltas[i + 1] ?? 0;
    self.set(
      profile.samples[i],
      (self.get(profile.samples[i]) ?? 0) + dt / 1000,
    );
  }
  const parent = new Map();
  for (const n of profile.nodes)
    for (const c of n.children ?? []) parent.set(c, n.id);
  const key = (n) => {
    const f = n.callFrame;
    return `${f.functionName || "(anonymous)"} ${f.url.split("/").pop()}:${f.lineNumber + 1}`;
  };
  const selfBy = new Map();
  const totalBy = new Map();
  let all = 0;
  let idle = 0;
  for (const [id, ms] of self) {
    const node = byId.get(id);
    const name = node.callFrame.functionName;
    if (name === "(idle)" || name === "(program)") {
      idle += ms;
      continue;
    }
    all += ms;
    selfBy.set(key(node), (selfBy.get(key(node)) ?? 0) + ms);
    const seen = new Set();
    for (let cur = id; cur !== undefined; cur = parent.get(cur)) {
      const k = key(byId.get(cur));
      if (seen.has(k)) continue;
      seen.add(k);
      totalBy.set(k, (totalBy.get(k) ?? 0) + ms);
    }
  }
  const print = (title, map) => {
    console.log(
      `\n${title} (busy ${all.toFixed(0)} ms over ${keystrokes} keystrokes, idle/program ${idle.toFixed(0)} ms)`,
    );
    for (const [k, ms] of [...map].sort((a, b) => b[1] - a[1]).slice(0, rows)) {
      console.log(
        `${(ms / keystrokes).toFixed(1).padStart(8)} ms/key ${((100 * ms) / all).toFixed(1).padStart(5)} %  ${k}`,
      );
    }
  };
  print("self time", selfBy);
  print("total time", totalBy);
} finally {
  await close();
}
