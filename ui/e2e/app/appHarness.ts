// Starts the real vellux program under WebKitWebDriver and drives its page. Needs a display
// (scripts/test runs the app tests under Xvfb) and a built program (build/vellux).
import { execFileSync, spawn, spawnSync, type ChildProcess } from "node:child_process";
import { mkdtempSync, existsSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { Builder, type WebDriver } from "selenium-webdriver";

export const repoRoot = resolve(__dirname, "../../..");
export const binaryPath = process.env.VELLUX_BINARY ?? join(repoRoot, "build/vellux");
export const APP_URL = "app://localhost/index.html";

export interface AppSession {
  driver: WebDriver;
  dataHome: string;
  /** Runs an async script in the page: the body gets `done` as its last argument. */
  run<T>(body: string, ...args: unknown[]): Promise<T>;
  close(): Promise<void>;
}

function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolvePort(port));
    });
  });
}

async function waitForDriver(port: number, driver: ChildProcess): Promise<void> {
  for (let attempt = 0; attempt < 100; attempt++) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driver.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

export interface LaunchOptions {
  args?: string[];
  /** Reuse a data folder to check what persists across starts. */
  dataHome?: string;
  /** Load the page (default) or leave the view empty. */
  loadPage?: boolean;
  /** Variables to set for the program, over the harness's own (a private session bus, say). */
  env?: Record<string, string>;
}

export async function launchApp(options: LaunchOptions = {}): Promise<AppSession> {
  if (!existsSync(binaryPath)) throw new Error(`${binaryPath} is missing; build it first (scripts/build)`);
  if (!process.env.DISPLAY) throw new Error("The app tests need a display; run them through scripts/test");
  const dataHome = options.dataHome ?? mkdtempSync(join(tmpdir(), "vellux-app-"));
  const port = await freePort();
  const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], {
    // GTK's settings stay in memory: the test machine has no session bus for dconf.
    env: {
      ...process.env,
      XDG_DATA_HOME: dataHome,
      XDG_CACHE_HOME: join(dataHome, "cache"),
      GSETTINGS_BACKEND: "memory",
      ...options.env,
    },
    // VELLUX_APP_LOG=1 shows what the driver and the program print.
    stdio: process.env.VELLUX_APP_LOG ? "inherit" : "ignore",
  });
  await waitForDriver(port, driverProcess);
  const capabilities = {
    browserName: "vellux",
    "webkitgtk:browserOptions": { binary: binaryPath, args: ["--automation", ...(options.args ?? [])] },
  };
  const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
  await driver.manage().setTimeouts({ script: 20000 });
  if (options.loadPage !== false) await driver.get(APP_URL);

  return {
    driver,
    dataHome,
    run: <T>(body: string, ...args: unknown[]) => driver.executeAsyncScript(body, ...args) as Promise<T>,
    async close() {
      try {
        await driver.quit();
      } catch {
        // the window may already be gone
      }
      // A program that is still up (its page may hold the close) must not linger into the next test.
      spawnSync("pkill", ["-KILL", "-P", String(driverProcess.pid)]);
      driverProcess.kill("SIGTERM");
    },
  };
}

/** Script body that calls a host command through the page's bridge events and reports the answer. */
export const INVOKE_SCRIPT = `
  const [cmd, args, done] = arguments;
  const id = Math.floor(Math.random() * 1e9);
  const onAnswer = (event) => {
    const answer = JSON.parse(event.detail);
    if (answer.id !== id) return;
    document.removeEventListener("vellux-bridge-response", onAnswer);
    // The answer's text as the host sent it, since the driver may reorder an object's keys.
    answer.text = event.detail;
    done(answer);
  };
  document.addEventListener("vellux-bridge-response", onAnswer);
  document.dispatchEvent(new CustomEvent("vellux-bridge-request", { detail: JSON.stringify({ id, cmd, args }) }));
`;

export interface BridgeAnswer {
  id: number;
  ok: boolean;
  value?: unknown;
  error?: string;
  text: string;
}

export function invokeInApp(session: AppSession, cmd: string, args: Record<string, unknown> = {}) {
  return session.run<BridgeAnswer>(INVOKE_SCRIPT, cmd, args);
}

export const hostTool = (name: string) => join(repoRoot, "build", name);

/** Starts collecting host events in the page (window.__hostEvents). */
export async function collectHostEvents(session: AppSession): Promise<void> {
  await session.driver.executeScript(`
    window.__hostEvents = [];
    document.addEventListener("vellux-host-event", (event) => window.__hostEvents.push(JSON.parse(event.detail)));
  `);
}

export async function hostEvents(session: AppSession): Promise<{ event: string; payload: unknown }[]> {
  return (await session.driver.executeScript("return window.__hostEvents")) as { event: string; payload: unknown }[];
}

/** Waits until `check` holds, polling; fails with `what` after the timeout. */
export async function waitFor<T>(
  what: string,
  check: () => Promise<T | undefined | false>,
  timeoutMs = 10000,
): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** Runs xdotool, the X tool the app tests type and click with. */
export const xdotool = (...args: string[]) => execFileSync("xdotool", args, { encoding: "utf8" });

/** Gives the app's window the keyboard focus, found by a title set for the purpose. */
export async function focusWindow(app: AppSession): Promise<void> {
  const title = `focus-${Math.random().toString(36).slice(2)}`;
  await invokeInApp(app, "window|set_title", { title });
  const id = xdotool("search", "--onlyvisible", "--name", title).trim().split("\n")[0];
  xdotool("windowfocus", "--sync", id);
}
