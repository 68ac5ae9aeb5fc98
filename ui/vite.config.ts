import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { conversionWorkerPlugins } from "./editor/conversion/conversionWorkerBuild";

// The page is served from the host's built-in asset store under app://localhost, so every
// asset is addressed from the root. Chunks and fonts keep their content hash in the file name.
export default defineConfig({
  root: ".",
  base: "/",
  plugins: [react()],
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
