// Takes the README's picture: the real program with a document open, under Xvfb.
//   xvfb-run -a node e2e/app/screenshot.mjs OUT.png FILE.md
import { spawn } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const require = createRequire(import.meta.url);
const { Builder } = require("selenium-webdriver");
const [out, file] = process.argv.slice(2);
const root = resolve(import.meta.dirname, "../../..");
const port = 4700 + Math.floor(Math.random() * 200);
const dataHome = mkdtempSync(join(tmpdir(), "vellux-shot-"));
const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], {
  env: { ...process.env, XDG_DATA_HOME: dataHome, GSETTINGS_BACKEND: "memory" },
  stdio: "ignore",
});
await new Promise((r) => setTimeout(r, 1000));
const driver = await new Builder()
  .usingServer(`http://127.0.0.1:${port}`)
  .withCapabilities({
    browserName: "vellux",
    "webkitgtk:browserOptions": { binary: join(root, "build/vellux"), args: ["--automation", resolve(file)] },
  })
  .build();
await driver.get("app://localhost/index.html");
await new Promise((r) => setTimeout(r, 3000));
writeFileSync(out, Buffer.from(await driver.takeScreenshot(), "base64"));
await driver.quit();
driverProcess.kill();
