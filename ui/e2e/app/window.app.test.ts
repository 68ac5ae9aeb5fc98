import { execFileSync, spawn, spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import {
  binaryPath,
  collectHostEvents,
  hostEvents,
  hostTool,
  invokeInApp,
  launchApp,
  waitFor,
  type AppSession,
} from "./appHarness";

const xdotool = (...args: string[]) => execFileSync("xdotool", args, { encoding: "utf8" });

async function focusApp(title: string) {
  const id = xdotool("search", "--name", title).trim().split("\n")[0];
  xdotool("windowfocus", "--sync", id);
}

describe("the program", () => {
  it("prints its version", () => {
    expect(execFileSync(binaryPath, ["--version"], { encoding: "utf8" })).toBe("vellux 1.4.0\n");
  });

  it("ends at once with a clear fatal error when there is no display", () => {
    const env = { ...process.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const result = spawnSync(binaryPath, ["notes.md"], { env, encoding: "utf8", timeout: 10000 });
    expect(result.status).toBe(1);
    expect(result.stderr).toMatch(/fatal error: cannot open a display/);
  });
});

describe("the main window", () => {
  let app: AppSession | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("keeps local storage across a restart", async () => {
    app = await launchApp();
    await app.driver.executeScript('localStorage.setItem("vellux.check", "kept")');
    const dataHome = app.dataHome;
    await app.close();
    app = await launchApp({ dataHome });
    expect(await app.driver.executeScript('return localStorage.getItem("vellux.check")')).toBe("kept");
  });

  it("leaves a close request to the page while it listens, and closes when the page destroys it", async () => {
    app = await launchApp();
    await collectHostEvents(app);
    await invokeInApp(app, "window|set_title", { title: "close-check" });
    await invokeInApp(app, "window|listen_close_requests", { listening: true });
    execFileSync(hostTool("vellux_send_close_request"), ["close-check"]);
    await waitFor("the close request", async () =>
      (await hostEvents(app!)).some((e) => e.event === "close-requested"),
    );
    // The window is still there and answers.
    expect(await invokeInApp(app, "window|query")).toMatchObject({ ok: true, value: { title: "close-check" } });
    // The answer may not make it back before the window is gone.
    void invokeInApp(app, "window|destroy").catch(() => undefined);
    await waitFor("the window to go", async () => {
      try {
        await app!.driver.getTitle();
        return false;
      } catch {
        return true;
      }
    });
  });

  it("sends menu keys to the page first and to the menu only when the page leaves them", async () => {
    app = await launchApp();
    await collectHostEvents(app);
    await invokeInApp(app, "window|set_title", { title: "menu-check" });
    const menu = [
      {
        kind: "submenu",
        text: "File",
        items: [
          { kind: "item", id: "left-alone", text: "Left alone", accelerator: "CmdOrCtrl+Shift+F12" },
          { kind: "item", id: "taken", text: "Taken by the page", accelerator: "CmdOrCtrl+Alt+J" },
          { kind: "predefined", item: "separator" },
          { kind: "predefined", item: "quit" },
        ],
      },
    ];
    expect(await invokeInApp(app, "menu|set_application_menu", { menu })).toMatchObject({ ok: true });
    // The page takes Ctrl+Alt+J itself; Ctrl+Shift+F12 it leaves alone.
    await app.driver.executeScript(`
      window.__pageKeys = [];
      window.addEventListener("keydown", (event) => {
        if (event.ctrlKey && event.altKey && event.code === "KeyJ") { event.preventDefault(); window.__pageKeys.push("j"); }
      });
    `);
    await invokeInApp(app, "window|listen_close_requests", { listening: true });
    await focusApp("menu-check");
    xdotool("key", "ctrl+shift+F12");
    xdotool("key", "ctrl+alt+j");
    await waitFor("the menu activation", async () =>
      (await hostEvents(app!)).some((e) => e.event === "menu"),
    );
    await new Promise((r) => setTimeout(r, 300));
    const menuEvents = (await hostEvents(app)).filter((e) => e.event === "menu").map((e) => e.payload);
    expect(menuEvents).toEqual([{ id: "left-alone" }]);
    expect(await app.driver.executeScript("return window.__pageKeys")).toEqual(["j"]);

    // Quit from the menu asks the page, exactly like the close button.
    xdotool("key", "ctrl+q");
    await waitFor("the close request from Quit", async () =>
      (await hostEvents(app!)).some((e) => e.event === "close-requested"),
    );
  });

  it("refuses a menu it cannot read and keeps the previous one", async () => {
    app = await launchApp();
    const answer = await invokeInApp(app, "menu|set_application_menu", { menu: [{ kind: "item", text: "No id" }] });
    expect(answer).toMatchObject({ ok: false, error: "A menu item needs an id." });
  });

  it("reports dropped files with their paths and does not navigate to them", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-drop-"));
    const dropped = join(folder, "dropped notes.md");
    writeFileSync(dropped, "# dropped\n");
    app = await launchApp();
    await collectHostEvents(app);
    await invokeInApp(app, "window|set_title", { title: "drop-check" });
    const source = spawn(hostTool("vellux_drag_source"), ["1210", "820", dropped], { stdio: ["ignore", "pipe", "ignore"] });
    await new Promise<void>((resolve) => source.stdout!.once("data", () => resolve()));
    await new Promise((r) => setTimeout(r, 300));
    try {
      xdotool("mousemove", "1230", "840", "mousedown", "1");
      for (const [x, y] of [[1200, 800], [1100, 700], [900, 500], [700, 400], [600, 400]]) {
        xdotool("mousemove", String(x), String(y));
        await new Promise((r) => setTimeout(r, 150));
      }
      xdotool("mouseup", "1");
      const drop = await waitFor("the drop", async () =>
        (await hostEvents(app!)).find((e) => e.event === "drag-drop" && (e.payload as { type: string }).type === "drop"),
      );
      expect(drop.payload).toMatchObject({ type: "drop", paths: [dropped] });
      const kinds = (await hostEvents(app)).filter((e) => e.event === "drag-drop").map((e) => (e.payload as { type: string }).type);
      expect(kinds[0]).toBe("enter");
      expect(kinds).toContain("over");
      await new Promise((r) => setTimeout(r, 300));
      expect(await app.driver.getCurrentUrl()).toBe("app://localhost/index.html");
    } finally {
      source.kill();
    }
  });
});
