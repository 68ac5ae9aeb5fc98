import { fileURLToPath } from "node:url";
import type { Plugin } from "vite";

// Build settings for the conversion worker. The Markdown parser decodes character references with a
// package whose browser build needs `document`, which a worker does not have; the worker gets the
// package's own worker build instead.
const decoderForWorkers = fileURLToPath(
  new URL("../../node_modules/decode-named-character-reference/index.js", import.meta.url),
);

export function conversionWorkerPlugins(): Plugin[] {
  return [
    {
      name: "vellux-conversion-worker-resolve",
      enforce: "pre",
      resolveId(source) {
        return source === "decode-named-character-reference" ? decoderForWorkers : null;
      },
    },
  ];
}
