import { execFileSync } from "node:child_process";
import { resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { invokeInApp, launchApp, waitFor, type AppSession } from "./appHarness";

/** The id of the shown window with this title, if there is one. */
function shownWindow(title: string): string | undefined {
  try {
    return execFileSync("xdotool", ["search", "--onlyvisible", "--name", title], { encoding: "utf8" }).split("\n")[0];
  } catch {
    return undefined; // xdotool fails when nothing matches
  }
}

/** Cancels the open dialog with this title as a user would, with Escape, until it is gone. */
async function cancelDialog(title: string) {
  await waitFor(`the dialog "${title}" to close`, async () => {
    const id = shownWindow(title);
    if (id === undefined) return true;
    try {
      execFileSync("xdotool", ["windowfocus", "--sync", id, "key", "Escape"]);
    } catch {
      // it closed meanwhile
    }
    return false;
  });
}

describe("the host's page and bridge", () => {
  let app: AppSession;
  beforeAll(async () => {
    app = await launchApp({ args: ["notes.md", "-x"] });
  });
  afterAll(async () => {
    await app?.close();
  });

  it("marks the page as running inside the host", async () => {
    expect(await app.driver.executeScript("return window.__VELLUX_HOST__ === true")).toBe(true);
  });

  it("answers get_launch_args with the arguments after the program path, a file named relatively made absolute", async () => {
    const answer = await invokeInApp(app, "get_launch_args");
    // The program runs in the folder the tests run in.
    expect(answer).toMatchObject({ ok: true, value: ["--automation", resolve("notes.md"), "-x"] });
  });

  it.each([
    ["a command outside the table", "format_disk", "Command format_disk not allowed by ACL"],
    ["a window operation outside the scope", "window|set_size", "Command window|set_size not allowed by ACL"],
  ])("refuses %s", async (_label, cmd, message) => {
    expect(await invokeInApp(app, cmd, { width: 10 })).toMatchObject({ ok: false, error: message });
  });

  it("changes the window title and reads it back", async () => {
    expect(await invokeInApp(app, "window|set_title", { title: "*notes.md - vellux" })).toMatchObject({ ok: true });
    const state = await invokeInApp(app, "window|query");
    expect(state.value).toMatchObject({ title: "*notes.md - vellux", visible: true });
  });

  it("serves lazily loaded chunks and the bundled font files", async () => {
    const sizes = await app.run<number[] | string>(`
      const done = arguments[arguments.length - 1];
      window.__velluxLoadPdfFonts()
        .then(async (module) => {
          const urls = Object.values(module.pdfFontUrls).flatMap((family) => Object.values(family));
          const sizes = [];
          for (const url of urls) {
            const response = await fetch(url);
            if (response.headers.get("content-type") !== "font/ttf") throw new Error(url + " " + response.headers.get("content-type"));
            sizes.push((await response.arrayBuffer()).byteLength);
          }
          done(sizes);
        })
        .catch((error) => done(String(error)));
    `);
    expect(Array.isArray(sizes)).toBe(true);
    expect(sizes).toHaveLength(8);
    for (const size of sizes as number[]) expect(size).toBeGreaterThan(50000);
  });

  it("answers unknown paths with index.html", async () => {
    const text = await app.run<string>(`
      const done = arguments[arguments.length - 1];
      fetch("/no/such/page").then((r) => r.text()).then(done, (e) => done(String(e)));
    `);
    expect(text).toContain('<div id="root"></div>');
  });

  it("gives a frame inside the page no way to the host", async () => {
    const result = await app.run<string>(`
      const done = arguments[arguments.length - 1];
      const frame = document.createElement("iframe");
      frame.srcdoc = "<p>frame</p>";
      frame.onload = () => {
        const doc = frame.contentDocument;
        let answered = false;
        doc.addEventListener("vellux-bridge-response", () => { answered = true; });
        doc.dispatchEvent(new frame.contentWindow.CustomEvent("vellux-bridge-request",
          { detail: JSON.stringify({ id: 1, cmd: "get_launch_args", args: {} }) }));
        const hasHandler = !!(frame.contentWindow.webkit && frame.contentWindow.webkit.messageHandlers &&
          frame.contentWindow.webkit.messageHandlers.vellux);
        // The host answers in the order requests come: once the page's own request made after the
        // frame's is answered, an answer to the frame would have come first.
        const onAnswer = (event) => {
          if (JSON.parse(event.detail).id !== 2) return;
          document.removeEventListener("vellux-bridge-response", onAnswer);
          done(answered || hasHandler ? "reached" : "isolated");
        };
        document.addEventListener("vellux-bridge-response", onAnswer);
        document.dispatchEvent(new CustomEvent("vellux-bridge-request",
          { detail: JSON.stringify({ id: 2, cmd: "get_launch_args", args: {} }) }));
      };
      document.body.appendChild(frame);
    `);
    expect(result).toBe("isolated");
  });

  it("keeps its page through a reload asked for while a request is in flight, and answers that request once", async () => {
    // An open dialog keeps its request in flight; it is sent without waiting for the answer.
    await app.driver.executeScript(`
      window.__answers = [];
      document.addEventListener("vellux-bridge-response", (event) => window.__answers.push(JSON.parse(event.detail)));
      document.dispatchEvent(new CustomEvent("vellux-bridge-request",
        { detail: JSON.stringify({ id: 4242, cmd: "open_file_dialog", args: {} }) }));
    `);
    await waitFor("the open dialog", async () => shownWindow("Open Markdown File"));
    await app.driver.executeScript("location.reload()");
    await cancelDialog("Open Markdown File");

    // The page that asked is still there to get its answer, and gets it once.
    const answers = () => app.driver.executeScript<{ id: number }[]>("return window.__answers");
    await waitFor("the dialog's answer", async () => (await answers()).some((a) => a.id === 4242));
    expect((await answers()).filter((a) => a.id === 4242)).toEqual([{ id: 4242, ok: true, value: null }]);
    expect(await invokeInApp(app, "get_launch_args")).toMatchObject({ ok: true });
  });

  it("stays on its own page when a script navigates elsewhere", async () => {
    // The navigation is decided before the request made after it reaches the host; the answer comes
    // back to the same page.
    const where = await app.run<string>(`
      const done = arguments[arguments.length - 1];
      window.location.href = "https://example.com/";
      setTimeout(() => {
        document.addEventListener("vellux-bridge-response", () => done(window.location.href), { once: true });
        document.dispatchEvent(new CustomEvent("vellux-bridge-request",
          { detail: JSON.stringify({ id: 3, cmd: "get_launch_args", args: {} }) }));
      }, 0);
    `);
    expect(where).toMatch(/^app:\/\/localhost\//);
    expect(await app.driver.getCurrentUrl()).toMatch(/^app:\/\/localhost\//);
  });
});
