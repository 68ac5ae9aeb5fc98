import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { invokeInApp, launchApp, type AppSession } from "./appHarness";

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

  it("answers get_launch_args with the arguments after the program path", async () => {
    const answer = await invokeInApp(app, "get_launch_args");
    expect(answer).toMatchObject({ ok: true, value: ["--automation", "notes.md", "-x"] });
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
        setTimeout(() => done(answered || hasHandler ? "reached" : "isolated"), 500);
      };
      document.body.appendChild(frame);
    `);
    expect(result).toBe("isolated");
  });

  it("stays on its own page when a script navigates elsewhere", async () => {
    await app.driver.executeScript('window.location.href = "https://example.com/"');
    await new Promise((r) => setTimeout(r, 500));
    expect(await app.driver.getCurrentUrl()).toMatch(/^app:\/\/localhost\//);
  });
});
