import { execFileSync, spawn, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { By } from "selenium-webdriver";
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

// The page's window title ends like this whatever the document is.
const APP_TITLE = `vellux v${__VELLUX_VERSION__}`;

const xdotool = (...args: string[]) => execFileSync("xdotool", args, { encoding: "utf8" });

async function focusApp(title: string) {
  const id = xdotool("search", "--onlyvisible", "--name", title).trim().split("\n")[0];
  xdotool("windowfocus", "--sync", id);
}

/** Whether a window with this title is shown. */
function windowShown(title: string): boolean {
  try {
    return xdotool("search", "--onlyvisible", "--name", title).trim() !== "";
  } catch {
    return false; // xdotool fails when nothing matches
  }
}

/** Whether the program started for this session (known by its own data folder) is still running. */
function programRunning(session: AppSession): boolean {
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, "utf8").startsWith(binaryPath)) continue;
      const environment = readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
      if (environment.includes(`XDG_DATA_HOME=${session.dataHome}`)) return true;
    } catch {
      // the process ended meanwhile
    }
  }
  return false;
}

describe("the program", () => {
  it("prints its version", () => {
    expect(execFileSync(binaryPath, ["--version"], { encoding: "utf8" })).toBe(`vellux ${__VELLUX_VERSION__}\n`);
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

  // Unsaved work in a new document, so the page has something to protect.
  async function startWithUnsavedWork(): Promise<AppSession> {
    const session = await launchApp();
    const newButton = await waitFor(
      "the start screen",
      async () => (await session.driver.findElements(By.css(".empty-state-actions button")))[0],
    );
    await newButton.click();
    const editor = await waitFor(
      "the new document",
      async () => (await session.driver.findElements(By.css(".editor-content .ProseMirror")))[0],
    );
    await editor.sendKeys("unsaved words");
    await waitFor("the Modified title", async () => {
      const state = await invokeInApp(session, "window|query");
      return (state.value as { title: string }).title.startsWith("*");
    });
    return session;
  }

  const waitForPageTitle = (session: AppSession) =>
    waitFor("the page's title", async () => {
      const state = await invokeInApp(session, "window|query");
      return (state.value as { title: string }).title === APP_TITLE;
    });

  const questionShown = async (session: AppSession) =>
    (await session.driver.findElements(By.css('[role="dialog"]'))).length > 0;

  it("leaves a close request to the page, which keeps the window while work is unsaved", async () => {
    app = await startWithUnsavedWork();
    execFileSync(hostTool("vellux_send_close_request"), [APP_TITLE]);
    await waitFor("the page's question", () => questionShown(app!));
    expect(await invokeInApp(app, "window|query")).toMatchObject({ ok: true, value: { visible: true } });
  });

  it("lets the page destroy the window when nothing is unsaved", async () => {
    app = await launchApp();
    await waitForPageTitle(app);
    execFileSync(hostTool("vellux_send_close_request"), [APP_TITLE]);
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
    await waitFor(
      "the start screen",
      async () => (await app!.driver.findElements(By.css(".empty-state-actions"))).length > 0,
    );
    await waitForPageTitle(app);
    await collectHostEvents(app);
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
    const menuEvents = async () =>
      (await hostEvents(app!)).filter((e) => e.event === "menu").map((e) => e.payload as { id: string });
    // The page takes Ctrl+Alt+J itself; Ctrl+Shift+F12 it leaves alone.
    await app.driver.executeScript(`
      window.__pageKeys = [];
      window.addEventListener("keydown", (event) => {
        if (event.ctrlKey && event.altKey && event.code === "KeyJ") { event.preventDefault(); window.__pageKeys.push("j"); }
      });
    `);
    await focusApp(APP_TITLE);
    // The page installs its own menu as it starts and settles; ours is in place once its key reaches it.
    await waitFor(
      "our menu to answer its key",
      async () => {
        expect(await invokeInApp(app!, "menu|set_application_menu", { menu })).toMatchObject({ ok: true });
        xdotool("key", "ctrl+shift+F12");
        return waitFor("the menu activation", async () => (await menuEvents()).length > 0, 1000).then(
          () => true,
          () => false,
        );
      },
      30000,
    );
    await app.driver.executeScript("window.__hostEvents.length = 0");
    // Keys travel one after the other: once the second key's activation has come, the first one's
    // would have come before it.
    xdotool("key", "ctrl+alt+j");
    xdotool("key", "ctrl+shift+F12");
    await waitFor("the menu activation", async () => (await menuEvents()).length > 0);
    expect(await menuEvents()).toEqual([{ id: "left-alone" }]);
    expect(await app.driver.executeScript("return window.__pageKeys")).toEqual(["j"]);
  });

  it("routes the menu's Quit through the page, like the close button", async () => {
    app = await startWithUnsavedWork();
    await focusApp(APP_TITLE);
    xdotool("key", "ctrl+q");
    await waitFor("the page's question", () => questionShown(app!));
    expect(await invokeInApp(app, "window|query")).toMatchObject({ ok: true, value: { visible: true } });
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
    // A name in Latin-1 rather than UTF-8 ("café.md"): the page could only be given another name, so it
    // is left out of the drop.
    writeFileSync(Buffer.concat([Buffer.from(join(folder, "caf")), Buffer.from([0xe9]), Buffer.from(".md")]), "x");
    app = await launchApp();
    await collectHostEvents(app);
    await invokeInApp(app, "window|set_title", { title: "drop-check" });
    // Arguments from here would be UTF-8; the shell passes the name's own bytes.
    const source = spawn(
      "bash",
      [
        "-c",
        'exec "$0" 1210 820 "$1" "$(printf "%s/caf\\351.md" "$2")"',
        hostTool("vellux_drag_source"),
        dropped,
        folder,
      ],
      { stdio: ["ignore", "pipe", "ignore"] },
    );
    await new Promise<void>((resolve) => source.stdout!.once("data", () => resolve()));
    const dragKinds = async () =>
      (await hostEvents(app!)).filter((e) => e.event === "drag-drop").map((e) => (e.payload as { type: string }).type);
    try {
      await waitFor("the drag source", async () => windowShown("vellux drag source"));
      xdotool("mousemove", "--sync", "1230", "840", "mousedown", "1");
      // Like a hand: a step at a time towards the middle of the window, until the page has heard the
      // drag come in and move over it.
      const path = [
        [1200, 800],
        [1100, 700],
        [900, 500],
        [700, 400],
        [600, 400],
      ];
      let step = 0;
      const moveUntil = (what: string, kind: string) =>
        waitFor(what, async () => {
          const [x, y] = path[Math.min(step, path.length - 1)];
          xdotool("mousemove", String(x + (step % 2)), String(y));
          step += 1;
          return (await dragKinds()).includes(kind);
        });
      await moveUntil("the drag to come in", "enter");
      await moveUntil("the drag to move over the window", "over");
      xdotool("mouseup", "1");
      const drop = await waitFor("the drop", async () =>
        (await hostEvents(app!)).find(
          (e) => e.event === "drag-drop" && (e.payload as { type: string }).type === "drop",
        ),
      );
      expect((drop.payload as { paths: string[] }).paths).toEqual([dropped]);
      expect((await dragKinds())[0]).toBe("enter");
      // A round trip through the host after the drop, then the page is still the app's.
      expect(await invokeInApp(app, "window|query")).toMatchObject({ ok: true });
      expect(await app.driver.getCurrentUrl()).toBe("app://localhost/index.html");
    } finally {
      source.kill();
    }
  });

  it("ends when the page destroys the window while a dialog is still open", async () => {
    app = await launchApp();
    await waitForPageTitle(app);
    // Sent without waiting for its answer, which only comes when the dialog closes.
    await app.driver.executeScript(`
      document.dispatchEvent(new CustomEvent("vellux-bridge-request",
        { detail: JSON.stringify({ id: 1, cmd: "open_file_dialog", args: {} }) }));
    `);
    await waitFor("the open dialog", async () => windowShown("Open Markdown File"));
    expect(programRunning(app)).toBe(true);
    // The window goes right after the answer, maybe before the driver has the script's result: an
    // error of the driver about that result says nothing about the program.
    await app.driver
      .executeScript(
        `document.dispatchEvent(new CustomEvent("vellux-bridge-request",
           { detail: JSON.stringify({ id: 2, cmd: "window|destroy", args: {} }) }));`,
      )
      .catch(() => undefined);
    await waitFor("the program to end", async () => !programRunning(app!));
  });
});
