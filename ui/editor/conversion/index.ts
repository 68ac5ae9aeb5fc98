import { documentStore } from "../../workspace/documentStore";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { blockHtml, editorDocHasHtml, parseEditorHtml } from "../schema/editorSchema";
import type { BlockPatch } from "./blockMarkdown";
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

// The runner keeps a copy of the edited document as a list of block HTML strings; `mirroredDoc` is
// the document that copy was last made from, so the next request sends only the blocks that differ.
let mirroredDoc: ProseMirrorNode | null = null;

function patchFor(doc: ProseMirrorNode): BlockPatch {
  const before = mirroredDoc;
  mirroredDoc = doc;
  if (!before) {
    const insert: string[] = new Array(doc.childCount);
    for (let i = 0; i < doc.childCount; i += 1) insert[i] = blockHtml(doc.child(i));
    return { reset: true, baseCount: 0, start: 0, deleteCount: 0, insert };
  }
  // Unchanged blocks are the same objects in both documents.
  let start = 0;
  const shorter = Math.min(before.childCount, doc.childCount);
  while (start < shorter && before.child(start) === doc.child(start)) start += 1;
  let endBefore = before.childCount;
  let endDoc = doc.childCount;
  while (endBefore > start && endDoc > start && before.child(endBefore - 1) === doc.child(endDoc - 1)) {
    endBefore -= 1;
    endDoc -= 1;
  }
  const insert: string[] = [];
  for (let i = start; i < endDoc; i += 1) insert.push(blockHtml(doc.child(i)));
  return { reset: false, baseCount: before.childCount, start, deleteCount: endBefore - start, insert };
}

async function deriveFromDoc(doc: ProseMirrorNode): Promise<string> {
  const patch = patchFor(doc);
  try {
    return await activeRunner().blocksToMarkdown(patch);
  } catch (error) {
    // The runner's copy is in doubt (a replaced worker starts without one): send the whole document.
    mirroredDoc = null;
    if (patch.reset) throw error;
    return activeRunner().blocksToMarkdown(patchFor(doc));
  }
}

type DerivationInput = { doc: ProseMirrorNode } | { html: string };

function createDerivations() {
  return createDerivationQueue<DerivationInput>((input) =>
    "doc" in input ? deriveFromDoc(input.doc) : activeRunner().htmlToMarkdown(input.html),
  );
}

let derivations = createDerivations();

/** Starts the conversion worker ahead of the first file, so opening does not wait for it to load. */
export function prepareConversions(): void {
  activeRunner();
}

/** Replaces where the pipelines run (tests, benchmarks). */
export function setConversionRunner(next: ConversionRunner): void {
  runner = next;
  mirroredDoc = null;
  derivations = createDerivations();
}

// The formatted editor's current document, when the editor has told us how to read it.
let currentEditorDoc: (() => ProseMirrorNode | null) | null = null;

export function connectEditorDocument(read: () => ProseMirrorNode | null): void {
  currentEditorDoc = read;
}

// Blocks per part when a document is sent to the runner while it is being written out as HTML.
const BLOCKS_PER_PART = 400;

/**
 * The first Markdown of a freshly parsed document, which also leaves the runner ready for the first
 * edit. The blocks go to the runner in parts as they are written out as HTML, so a large document's
 * first parts are converted while the rest are still being written; the text is the same as sending
 * them all at once. Returns the document's editor HTML too.
 */
function deriveWhileWriting(doc: ProseMirrorNode): { html: string; markdown: Promise<string> } {
  mirroredDoc = null;
  const html: string[] = [];
  const parts: Promise<string>[] = [];
  for (let start = 0; start < doc.childCount || start === 0; start += BLOCKS_PER_PART) {
    const end = Math.min(doc.childCount, start + BLOCKS_PER_PART);
    const insert: string[] = [];
    for (let i = start; i < end; i += 1) insert.push(blockHtml(doc.child(i)));
    html.push(...insert);
    const patch: BlockPatch = { reset: start === 0, baseCount: start, start, deleteCount: 0, insert };
    if (end < doc.childCount) patch.more = true;
    parts.push(activeRunner().blocksToMarkdown(patch));
  }
  mirroredDoc = doc;
  const markdown = Promise.all(parts).then(
    (texts) => texts[texts.length - 1],
    (error: unknown) => {
      // The runner's copy is in doubt; the next request sends the whole document.
      if (mirroredDoc === doc) mirroredDoc = null;
      throw error;
    },
  );
  return { html: html.join(""), markdown };
}

export async function markdownToEditor(markdown: string): Promise<EditorConversion> {
  const html = await activeRunner().markdownToHtml(markdown);
  const doc = parseEditorHtml(html);
  const written = deriveWhileWriting(doc);
  rememberParsedDoc(written.html, doc);
  return { editorContent: written.html, canonicalMarkdown: await written.markdown };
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
export function reconcileCanonicalFromEditorHtml(editorHtml: string): Promise<string> {
  // The editor's own content is converted from its blocks, which is much cheaper to keep current.
  const doc = currentEditorDoc?.() ?? null;
  if (doc && editorDocHasHtml(doc, editorHtml)) return reconcile({ doc }, (html) => html === editorHtml);
  return reconcile({ html: editorHtml }, (html) => html === editorHtml);
}

/** The editor's update handler: the same as `reconcileCanonicalFromEditorHtml` for its document. */
export function reconcileCanonicalFromEditorDoc(doc: ProseMirrorNode): Promise<string> {
  return reconcile({ doc }, (html) => editorDocHasHtml(doc, html));
}

/** `isEditorHtml` tells whether the content being reconciled has the given editor HTML. */
async function reconcile(input: DerivationInput, isEditorHtml: (html: string) => boolean): Promise<string> {
  const record = sourceSwitch;
  if (record && record.generation === conversionGeneration && isEditorHtml(record.html)) {
    applySourceMarkdown(record.markdown);
    return record.markdown;
  }
  const generation = conversionGeneration;
  requestCounter += 1;
  const request = requestCounter;
  const markdown = await derivations.request(input);
  if (generation === conversionGeneration && request === requestCounter) {
    documentStore.getState().reconcileCurrentCanonicalMarkdown(markdown);
  }
  return markdown;
}

/** For tests and benchmarks: the counters and the source-switch record. */
export function conversionCacheState() {
  return { conversionGeneration, requestCounter, sourceSwitch, queuedDerivations: derivations.depth };
}
