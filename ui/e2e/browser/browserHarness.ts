// Serves the built page from 127.0.0.1, starts Debian's Chromium and puts a scripted host behind
// the page: the page's bridge requests travel through the real event protocol to a TestHost that
// lives in the test, so a test arranges files and dialogs and reads back what was written.
import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { extname, join, normalize } from "node:path";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, expect, inject } from "vitest";
import { TestHost, type TestHostOptions } from "../../testing/testHost";

const CONTENT_TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".ttf": "font/ttf",
  ".json": "application/json",
  ".svg": "image/svg+xml",
};

export function servePage(root: string): Promise<{ url: string; close(): Promise<void> }> {
  const server: Server = createServer((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url ?? "/", "http://localhost").pathname);
    let file = normalize(join(root, pathname));
    if (!file.startsWith(root) || !existsSync(file) || statSync(file).isDirectory()) file = join(root, "index.html");
    response.writeHead(200, { "Content-Type": CONTENT_TYPES[extname(file)] ?? "application/octet-stream" });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise<void>((done) => server.close(() => done())),
      });
    });
  });
}

export function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--headless=new",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
    ],
  });
}

// Runs in the page before its own scripts: marks the page as hosted and relays every bridge
// request to the test's host, answering with the response event the real relay sends.
function relayToTestHost() {
  (window as unknown as Record<string, unknown>).__VELLUX_HOST__ = true;
  const answer = (
    window as unknown as { __velluxTestHost(command: string, args: unknown): Promise<Record<string, unknown>> }
  ).__velluxTestHost;
  document.addEventListener("vellux-bridge-request", (event) => {
    const request = JSON.parse((event as CustomEvent<string>).detail) as { id: number; cmd: string; args: unknown };
    void answer(request.cmd, request.args).then((reply) => {
      document.dispatchEvent(
        new CustomEvent("vellux-bridge-response", { detail: JSON.stringify({ id: request.id, ...reply }) }),
      );
    });
  });
}

export interface HostedPage {
  page: Page;
  host: TestHost;
  context: BrowserContext;
  /** Loads the page again (a restart of the front end with the same local storage). */
  reload(): Promise<void>;
  /** Sends a host event (drag-and-drop, close request) as the window would. */
  emit(event: string, payload: unknown): Promise<void>;
  /** Uncaught errors of the page and its workers, in order. */
  pageErrors: string[];
}

export interface OpenPageOptions extends TestHostOptions {
  /** The application state record to find in local storage at the first start. */
  storedState?: unknown;
}

export async function openHostedPage(
  browser: Browser,
  url: string,
  options: OpenPageOptions = {},
): Promise<HostedPage> {
  const host = new TestHost(options);
  const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
  await context.exposeBinding("__velluxTestHost", (_source, command: string, args: Record<string, unknown>) =>
    host.answer(command, args ?? {}),
  );
  if (options.storedState !== undefined) {
    await context.addInitScript((stored: string) => {
      if (sessionStorage.getItem("vellux-test-seeded")) return;
      sessionStorage.setItem("vellux-test-seeded", "1");
      localStorage.setItem("vellux.appState.v1", stored);
    }, JSON.stringify(options.storedState));
  }
  await context.addInitScript(relayToTestHost);
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  const pageErrors: string[] = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  await page.goto(url);
  return {
    page,
    host,
    context,
    pageErrors,
    reload: async () => {
      await page.reload();
    },
    emit: (event, payload) =>
      page.evaluate(
        ([name, data]) => {
          document.dispatchEvent(
            new CustomEvent("vellux-host-event", { detail: JSON.stringify({ event: name, payload: data }) }),
          );
        },
        [event, payload] as const,
      ),
  };
}

export function pageDir(): string {
  return inject("pageDir");
}

/**
 * One browser and one page server for a test file, a fresh hosted page per test, and a check after each
 * test that the page threw nothing. Returns the function that opens the page.
 */
export function hostedPages(): (options?: OpenPageOptions) => Promise<HostedPage> {
  let browser: Browser;
  let server: { url: string; close(): Promise<void> };
  let current: HostedPage | null = null;

  beforeAll(async () => {
    server = await servePage(pageDir());
    browser = await launchBrowser();
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  afterEach(async () => {
    const errors = current?.pageErrors ?? [];
    await current?.context.close();
    current = null;
    expect(errors, "uncaught errors in the page").toEqual([]);
  });

  return async (options = {}) => {
    current = await openHostedPage(browser, server.url, options);
    return current;
  };
}
