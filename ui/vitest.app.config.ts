import { defineConfig } from "vitest/config";
import { readVelluxVersion } from "./vite.config";

// App tests drive the real program; one file at a time, since each starts its own window.
export default defineConfig({
  define: { __VELLUX_VERSION__: JSON.stringify(readVelluxVersion()) },
  test: {
    environment: "node",
    include: ["e2e/app/**/*.app.test.ts"],
    fileParallelism: false,
    testTimeout: 90000,
    hookTimeout: 90000,
  },
});
