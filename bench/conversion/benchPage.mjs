// The bench page in Chromium: built from the front end's own modules (packages resolve from
// ui/node_modules), served on 127.0.0.1, with a headless Chromium to open it in.
import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { extname, join, normalize, resolve } from "node:path";

const here = import.meta.dirname;
const uiRequire = createRequire(resolve(here, "../../ui/package.json"));

/**
 * Builds the page (unless `build` is false), serves it and starts Chromium. Answers the page's URL,
 * the browser, and `close()` for both.
 */
export async function startBenchPage({ build = true, minify = true } = {}) {
  const vite = await import(uiRequire.resolve("vite"));
  // The worker's build settings live beside the worker; Vite's own loader reads the TypeScript.
  const { module: workerBuild } = await vite.runnerImport(
    resolve(here, "../../ui/editor/conversion/conversionWorkerBuild.ts"),
  );
  const root = join(here, "dist");
  if (build) {
    await vite.build({
      configFile: false,
      root: join(here, "page"),
      base: "/",
      logLevel: "warn",
      resolve: {
        alias: {
          "@tiptap/pm": resolve(here, "../../ui/node_modules/@tiptap/pm"),
        },
      },
      build: {
        outDir: root,
        emptyOutDir: true,
        chunkSizeWarningLimit: 100000,
        minify,
      },
      worker: { format: "es", plugins: workerBuild.conversionWorkerPlugins },
    });
  }
  const types = {
    ".html": "text/html",
    ".js": "text/javascript",
    ".css": "text/css",
  };
  const server = createServer((req, res) => {
    let file = normalize(join(root, new URL(req.url, "http://x").pathname));
    if (
      !file.startsWith(root) ||
      !existsSync(file) ||
      statSync(file).isDirectory()
    )
      file = join(root, "index.html");
    res.writeHead(200, {
      "Content-Type": types[extname(file)] ?? "application/octet-stream",
    });
    createReadStream(file).pipe(res);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const { chromium } = uiRequire("playwright-core");
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--no-first-run",
    ],
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    browser,
    async close() {
      await browser.close();
      server.close();
    },
  };
}
