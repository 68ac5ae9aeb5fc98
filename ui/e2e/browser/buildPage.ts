// Builds the page once for all browser tests, into a folder of its own so that a build running
// elsewhere in the work tree at the same time cannot pull files from under the tests.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import type { TestProject } from "vitest/node";

const uiRoot = resolve(__dirname, "../..");

export default function setup(project: TestProject) {
  const outDir = mkdtempSync(join(tmpdir(), "vellux-browser-page-"));
  execFileSync(process.execPath, [join(uiRoot, "scripts/copyFonts.mjs")], { cwd: uiRoot, stdio: "inherit" });
  execFileSync(
    process.execPath,
    [join(uiRoot, "node_modules/vite/bin/vite.js"), "build", "--outDir", outDir, "--emptyOutDir", "--logLevel", "warn"],
    {
      cwd: uiRoot,
      stdio: "inherit",
    },
  );
  project.provide("pageDir", outDir);
  return () => rmSync(outDir, { recursive: true, force: true });
}

declare module "vitest" {
  export interface ProvidedContext {
    pageDir: string;
  }
}
