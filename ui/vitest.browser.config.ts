import { defineConfig } from "vitest/config";
import { readVelluxVersion } from "./vite.config";

// Browser tests drive the built page in Debian's Chromium; one file at a time, each with its own
// browser, against a page built once by the global set-up.
export default defineConfig({
  define: { __VELLUX_VERSION__: JSON.stringify(readVelluxVersion()) },
  test: {
    environment: "node",
    include: ["e2e/browser/**/*.browser.test.ts"],
    globalSetup: ["e2e/browser/buildPage.ts"],
    fileParallelism: false,
    testTimeout: 60000,
    hookTimeout: 180000,
  },
});
