import { readFileSync } from "node:fs";
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { conversionWorkerPlugins } from "./editor/conversion/conversionWorkerBuild";

/** The product's version, written once: in the host's CMake project, `project(vellux VERSION x.y.z …)`. */
export function readVelluxVersion(): string {
  const cmake = readFileSync(new URL("../host/CMakeLists.txt", import.meta.url), "utf8");
  const version = /^project\(vellux VERSION (\d+\.\d+\.\d+)[ )]/m.exec(cmake)?.[1];
  if (!version) throw new Error("host/CMakeLists.txt does not say the version: project(vellux VERSION x.y.z …)");
  return version;
}

// The page is served from the host's built-in asset store under app://localhost, so every
// asset is addressed from the root. Chunks and fonts keep their content hash in the file name.
export default defineConfig({
  root: ".",
  base: "/",
  plugins: [react()],
  define: { __VELLUX_VERSION__: JSON.stringify(readVelluxVersion()) },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
  },
  worker: { format: "es", plugins: conversionWorkerPlugins },
  test: {
    environment: "jsdom",
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**", "dist/**", "e2e/**"],
    setupFiles: ["./testSetup.ts"],
  },
});
