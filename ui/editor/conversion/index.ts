import { documentStore } from "../../workspace/documentStore";
import { normalizeThroughSchema } from "../schema/editorSchema";
import { rememberParsedDoc } from "../schema/parsedDocCache";
import { createDefaultRunner, type ConversionRunner } from "./conversionRunner";
import { createDerivationQueue } from "./derivationQueue";
import { normalizeMarkdown } from "./normalizeMarkdown";

export { normalizeMarkdown };

export const EMPTY_EDITOR_HTML = "<p></p>";
export const EMPTY_CANONICAL_MARKDOWN = "\n";

export interface EditorConversion {
  /** Editor HTML, already normalised through the editor schema. */
  editorContent: string;
  /** The canonical Markdown of exactly that content. */
  canonicalMarkdown: string;
}

interface SourceSwitchRecord {
  generation: number;
  html: string;
  markdown: string;
}

// The conversion cache: the generation moves when the document in the editor is replaced, the
// request counter on every request or source write; a result is written only while both still have
// the values they had when it was asked for.
let conversionGeneration = 0;
let requestCounter = 0;
let sourceSwitch: SourceSwitchRecord | null = null;

let runner: ConversionRunner | null = null;
function activeRunner(): ConversionRunner {
  runner ??= createDefaultRunner();
  return runner;
}

let derivations = createDerivationQueue((html) => activeRunner().htmlToMarkdown(html));

/** Replaces where the pipelines run (tests, benchmarks). */
export function setConversionRunner(next: ConversionRunner): void {
  runner = next;
  derivations = createDerivationQueue((html) => activeRunner().htmlToMarkdown(html));
}

export async function markdownToEditor(markdown: string): Promise<EditorConversion> {
  const html = await activeRunner().markdownToHtml(markdown);
  const normalized = normalizeThroughSchema(html);
  rememberParsedDoc(normalized.html, normalized.doc);
  const canonicalMarkdown = await activeRunner().htmlToMarkdown(normalized.html);
  return { editorContent: normalized.html, canonicalMarkdown };
}

export function editorToMarkdown(editorHtml: string): Promise<string> {
  return activeRunner().htmlToMarkdown(editorHtml);
}

/** The source-text rule: unchanged source keeps the text as loaded (and Saved), anything else is Modified. */
export function applySourceMarkdown(text: string): void {
  requestCounter += 1;
  const raw = documentStore.getState().activeDocument.rawLoadedContent;
  if (text === raw.replace(/\r\n?/g, "\n")) {
    documentStore.setState({ currentCanonicalMarkdown: raw, isDirty: false });
  } else {
    documentStore.setState({ currentCanonicalMarkdown: text, isDirty: true });
  }
}

export function rememberSourceSwitch(editorHtml: string, sourceText: string): void {
  requestCounter += 1;
  sourceSwitch = { generation: conversionGeneration, html: editorHtml, markdown: sourceText };
}

export function invalidateConversions(): void {
  conversionGeneration += 1;
  requestCounter += 1;
  sourceSwitch = null;
}

/** Called by the load flows and New right before they record the new document in the store. */
export function advanceConversionGeneration(): void {
  conversionGeneration += 1;
}

/**
 * Keeps the store's canonical Markdown current for the formatted editor's content. Returns the
 * Markdown it computed; writes it to the store only when no newer request, source write or document
 * change came in meanwhile.
 */
export async function reconcileCanonicalFromEditorHtml(editorHtml: string): Promise<string> {
  const record = sourceSwitch;
  if (record && record.generation === conversionGeneration && record.html === editorHtml) {
    applySourceMarkdown(record.markdown);
    return record.markdown;
  }
  const generation = conversionGeneration;
  requestCounter += 1;
  const request = requestCounter;
  const markdown = await derivations.request(editorHtml);
  if (generation === conversionGeneration && request === requestCounter) {
    documentStore.getState().reconcileCurrentCanonicalMarkdown(markdown);
  }
  return markdown;
}

/** For tests and benchmarks: the counters and the source-switch record. */
export function conversionCacheState() {
  return { conversionGeneration, requestCounter, sourceSwitch, queuedDerivations: derivations.depth };
}
