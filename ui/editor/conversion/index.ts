// The Markdown conversion's public surface for the editor session and the workspace.
export {
  createConversions,
  EMPTY_CANONICAL_MARKDOWN,
  EMPTY_EDITOR_HTML,
  type ConversionPorts,
  type Conversions,
  type EditorConversion,
} from "./conversions";
/** Where the text pipelines run. */
export type { ConversionRunner } from "./conversionProtocol";
export { createDefaultRunner, createInProcessRunner } from "./conversionRunner";
export { normalizeMarkdown } from "./normalizeMarkdown";
