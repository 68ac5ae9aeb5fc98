import { createServer, type Server } from "node:http";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { APP_URL, launchApp, waitFor, type AppSession } from "./appHarness";

const editorText = (app: AppSession) =>
  app.driver.executeScript<string>('return document.querySelector(".editor-content .ProseMirror")?.textContent ?? ""');

/** Starts keeping the page's content-policy violations in window.__violations. */
const collectViolations = (app: AppSession) =>
  app.driver.executeScript(`
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (event) =>
      window.__violations.push(event.effectiveDirective + " " + event.blockedURI));
  `);

const violations = (app: AppSession) => app.driver.executeScript<string[]>("return window.__violations");

describe("the page is the app's own and runs only the app's code", () => {
  let app: AppSession;
  let server: Server;
  let serverUrl: string;
  const requestsSeen: string[] = [];

  beforeAll(async () => {
    // A server that would answer any page: only the content policy keeps the app from reaching it.
    server = createServer((request, response) => {
      requestsSeen.push(request.url ?? "");
      response.writeHead(200, { "Access-Control-Allow-Origin": "*", "Content-Type": "text/plain" });
      response.end("reached");
    });
    await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
    const address = server.address();
    serverUrl = `http://127.0.0.1:${typeof address === "object" && address ? address.port : 0}`;

    const folder = mkdtempSync(join(tmpdir(), "vellux-safety-"));
    const file = join(folder, "hostile.md");
    writeFileSync(
      file,
      "# Kept text\n\n" +
        '<img src="data:," onerror="window.__documentScriptRan = true">\n\n' +
        "<script>window.__documentScriptRan = true</script>\n\n" +
        `![remote](${serverUrl}/image.png)\n`,
    );
    app = await launchApp({ args: [file] });
    await waitFor("the document", async () => (await editorText(app)).includes("Kept text"), 30_000);
  });
  afterAll(async () => {
    await app?.close();
    await new Promise((resolve) => server?.close(resolve));
  });

  it.each([
    ["an empty page", "blank"],
    ["another page of the app", "other"],
    ["a reload", "reload"],
  ])("keeps its page and the open document when a script asks for %s", async (_label, kind) => {
    // The request made after the navigation reaches the host after its decision; had the page gone, the
    // answer would find no page, and the driver's next command would wait for the new one.
    const kept = await app.run<string>(
      `
      const [kind, done] = arguments;
      window.__marker = "kept";
      if (kind === "blank") location.href = "about:blank";
      if (kind === "other") location.href = "app://localhost/index.html?elsewhere";
      if (kind === "reload") location.reload();
      setTimeout(() => {
        document.addEventListener("vellux-bridge-response", () => done(window.__marker), { once: true });
        document.dispatchEvent(new CustomEvent("vellux-bridge-request",
          { detail: JSON.stringify({ id: 3, cmd: "get_launch_args", args: {} }) }));
      }, 0);
    `,
      kind,
    );
    expect(kept).toBe("kept");
    expect(await app.driver.executeScript("return window.__marker")).toBe("kept");
    expect(await app.driver.getCurrentUrl()).toBe(APP_URL);
    expect(await editorText(app)).toContain("Kept text");
  });

  it("runs no script a document brings, and no inline script or handler put into the page", async () => {
    expect(await app.driver.executeScript("return window.__documentScriptRan === undefined")).toBe(true);
    await collectViolations(app);
    const ran = await app.run<{ inline: boolean; handler: boolean }>(`
      const done = arguments[arguments.length - 1];
      const script = document.createElement("script");
      script.textContent = "window.__inlineRan = true";
      document.body.append(script);
      const holder = document.createElement("div");
      holder.innerHTML = '<img src="data:," onerror="window.__handlerRan = true">';
      const image = holder.firstChild;
      image.addEventListener("error", () =>
        setTimeout(() => done({ inline: window.__inlineRan === true, handler: window.__handlerRan === true }), 0));
      document.body.append(holder);
    `);
    expect(ran).toEqual({ inline: false, handler: false });
    await waitFor("both refusals to be reported", async () => (await violations(app)).length >= 2);
    expect((await violations(app)).every((v) => v.startsWith("script-src"))).toBe(true);
  });

  it("fetches nothing from another origin, while a document's remote images still load", async () => {
    await waitFor("the document's remote image", async () => requestsSeen.includes("/image.png"));
    const outcome = await app.run<string>(
      `
      const done = arguments[arguments.length - 1];
      fetch(arguments[0] + "/fetched").then((r) => r.text()).then(done, (error) => done("refused: " + error.name));
    `,
      serverUrl,
    );
    expect(outcome).toBe("refused: TypeError");
    expect(requestsSeen).not.toContain("/fetched");
  });

  it("blocks nothing the page itself does: its styles, its worker and its fonts", async () => {
    await collectViolations(app);
    const loaded = await app.run<string>(`
      const done = arguments[arguments.length - 1];
      window.__velluxLoadPdfFonts()
        .then((module) => Promise.all(Object.values(module.pdfFontUrls).flatMap((family) => Object.values(family))
          .map((url) => fetch(url).then((response) => response.arrayBuffer()))))
        .then((fonts) => done("fonts " + fonts.length), (error) => done(String(error)));
    `);
    expect(loaded).toBe("fonts 8");
    const styles = await app.driver.executeScript<number>(
      "return [...document.styleSheets].filter((sheet) => sheet.ownerNode?.tagName === 'STYLE').length",
    );
    expect(styles).toBeGreaterThan(0);
    expect(await violations(app)).toEqual([]);
  });
});
