// A desktop of the test's own for the app tests: a private D-Bus session bus with GSettings kept by
// dconf (so `gsettings set` reaches the running program), and a stand-in for the settings portal.
import { spawn, spawnSync, type ChildProcessWithoutNullStreams } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { hostTool } from "./appHarness";

/** The settings portal's stand-in; `set` changes its color-scheme and announces the change. */
export interface SettingsPortal {
  set(value: 0 | 1 | 2): Promise<void>;
}

export interface DesktopSession {
  /** The variables that put a program on this desktop. */
  env: Record<string, string>;
  /** Sets GNOME's `org.gnome.desktop.interface color-scheme`, as the desktop's settings would. */
  setGnomeColorScheme(value: "default" | "prefer-dark" | "prefer-light"): void;
  /** Starts the portal's stand-in with `value` and waits until it owns its bus name. */
  startPortal(value: 0 | 1 | 2): Promise<SettingsPortal>;
  close(): void;
}

/** Resolves with the first line of `child`'s output that `matches`, or rejects when it ends first. */
function lineOf(child: ChildProcessWithoutNullStreams, matches: (line: string) => boolean): Promise<string> {
  return new Promise((resolveLine, reject) => {
    let buffered = "";
    const onData = (chunk: Buffer) => {
      buffered += chunk.toString();
      const lines = buffered.split("\n");
      buffered = lines.pop() ?? "";
      const found = lines.find(matches);
      if (found === undefined) return;
      child.stdout.off("data", onData);
      child.off("exit", onExit);
      resolveLine(found);
    };
    const onExit = (code: number | null) => reject(new Error(`${child.spawnfile} ended (${code}) before answering`));
    child.stdout.on("data", onData);
    child.once("exit", onExit);
  });
}

export async function startDesktopSession(): Promise<DesktopSession> {
  const root = mkdtempSync(join(tmpdir(), "vellux-desktop-"));
  const runtime = join(root, "runtime");
  mkdirSync(runtime, { mode: 0o700 });
  // dconf-service is started by the bus, so the bus must carry the same folders as its clients.
  const base = { XDG_CONFIG_HOME: join(root, "config"), XDG_RUNTIME_DIR: runtime, GSETTINGS_BACKEND: "dconf" };
  const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    env: { ...process.env, ...base },
  });
  const address = (await lineOf(bus, (line) => line.includes("="))).trim();
  const env = { ...base, DBUS_SESSION_BUS_ADDRESS: address };
  const children: ChildProcessWithoutNullStreams[] = [bus];

  return {
    env,
    setGnomeColorScheme(value) {
      const result = spawnSync("gsettings", ["set", "org.gnome.desktop.interface", "color-scheme", value], {
        env: { ...process.env, ...env },
        encoding: "utf8",
      });
      if (result.status !== 0) throw new Error(`gsettings set failed: ${result.stderr || result.error?.message}`);
    },
    async startPortal(value) {
      const portal = spawn(hostTool("vellux_settings_portal"), [String(value)], { env: { ...process.env, ...env } });
      children.push(portal);
      await lineOf(portal, (line) => line === "ready");
      return {
        async set(next) {
          const changed = lineOf(portal, (line) => line === `changed ${next}`);
          portal.stdin.write(`${next}\n`);
          await changed;
        },
      };
    },
    close() {
      for (const child of children.reverse()) child.kill("SIGTERM");
      rmSync(root, { recursive: true, force: true });
    },
  };
}
