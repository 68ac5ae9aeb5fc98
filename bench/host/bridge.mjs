// Bridge benchmark: round trip of commands from the page to the host and back, measured in the page.
// Run through scripts/bench (it builds first and provides a display).
import { spawn } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { createRequire } from "node:module";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const require = createRequire(join(root, "ui/package.json"));
const { Builder } = require("selenium-webdriver");
const calls = Number(process.env.BENCH_CALLS ?? 1000);

const port = await new Promise((done) => {
  const server = createServer();
  server.listen(0, "127.0.0.1", () => {
    const { port } = server.address();
    server.close(() => done(port));
  });
});
const dataHome = mkdtempSync(join(tmpdir(), "vellux-bench-"));
const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], {
  env: { ...process.env, XDG_DATA_HOME: dataHome, GSETTINGS_BACKEND: "memory" },
  stdio: "ignore",
});
for (let i = 0; i < 100; i++) {
  try {
    if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) break;
  } catch {
    await new Promise((r) => setTimeout(r, 100));
  }
}
const driver = await new Builder()
  .usingServer(`http://127.0.0.1:${port}`)
  .withCapabilities({
    browserName: "vellux",
    "webkitgtk:browserOptions": { binary: join(root, "build/vellux"), args: ["--automation"] },
  })
  .build();
await driver.manage().setTimeouts({ script: 120000 });
await driver.get("app://localhost/index.html");

const measure = async (cmd, args) =>
  driver.executeAsyncScript(
    `
    const [cmd, args, calls, done] = arguments;
    let next = 1;
    const call = () => new Promise((resolve) => {
      const id = next++;
      const onAnswer = (event) => {
        if (JSON.parse(event.detail).id !== id) return;
        document.removeEventListener("vellux-bridge-response", onAnswer);
        resolve();
      };
      document.addEventListener("vellux-bridge-response", onAnswer);
      document.dispatchEvent(new CustomEvent("vellux-bridge-request", { detail: JSON.stringify({ id, cmd, args }) }));
    });
    (async () => {
      for (let i = 0; i < 50; i++) await call();
      // The page's clock ticks in whole milliseconds here, so calls are timed in blocks of ten.
      const perCall = [];
      for (let i = 0; i < calls / 10; i++) {
        const start = performance.now();
        for (let j = 0; j < 10; j++) await call();
        perCall.push((performance.now() - start) / 10);
      }
      perCall.sort((a, b) => a - b);
      done({ median: perCall[Math.floor(perCall.length / 2)], p99: perCall[Math.floor(perCall.length * 0.99)] });
    })();
  `,
    cmd,
    args,
    calls,
  );

for (const [label, cmd, args] of [
  ["get_launch_args (main thread)", "get_launch_args", {}],
  ["get_file_metadata (worker)", "get_file_metadata", { path: "/etc/hostname" }],
]) {
  const { median, p99 } = await measure(cmd, args);
  console.log(
    `bridge round trip, ${label}: median ${median.toFixed(2)} ms, p99 ${p99.toFixed(2)} ms per call ` +
      `(blocks of 10 calls, ${calls} calls)`,
  );
}
await driver.quit();
driverProcess.kill();
