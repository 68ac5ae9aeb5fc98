import { documentStore } from "../../workspace/documentStore";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import {
  blockHtml,
  editorDocHasHtml,
  editorDocOf,
  parseEditorBlocks,
  serializeEditorDoc,
} from "../schema/editorSchema";
import type { BlockPatch } from "./blockMarkdown";
import { rememberParsedDoc } from "../schema/parsedDocCache";
import { createDefaultRunner, type ConversionRunner } from "./conversionRunner";
import { createDerivationQueue } from "./derivationQueue";
import { normalizeMarkdown } from "./normalizeMarkdown";
import { warmUpTexts } from "./warmUp";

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

let documentsOpened = 0;

/**
 * Starts the conversion worker ahead of the first file, so opening does not wait for it to load, and
 * once the page is idle reads a warm-up text into the editor's blocks, so the page's part of the
 * first opening is compiled too. Nothing of it is kept.
 */
export function prepareConversions(): void {
  const prepared = activeRunner();
  if (!prepared.prepare) return;
  prepared.prepare();
  // After the worker's own warm-up, which a request would cut short.
  setTimeout(() => {
    // A document opened meanwhile has done the warming, and must not wait behind it.
    if (documentsOpened > 0) return;
    const [text] = warmUpTexts(1, 12);
    prepared
      .markdownToHtml(text)
      .then((html) => {
        for (const block of parseEditorBlocks(html)) blockHtml(block);
      })
      .catch(() => {});
  }, 2000);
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

/**
 * Opens Markdown: its HTML is read into the editor's blocks part by part while the runner is still
 * writing the rest, and the document's first Markdown also leaves the runner ready for the first edit.
 */
export async function markdownToEditor(markdown: string): Promise<EditorConversion> {
  documentsOpened += 1;
  const blocks: ProseMirrorNode[] = [];
  const readPart = (html: string) => {
    for (const block of parseEditorBlocks(html)) {
      // Written now, while the runner works on the next part; kept with the block.
      blockHtml(block);
      blocks.push(block);
    }
  };
  readPart(await activeRunner().markdownToHtml(markdown, readPart));
  const doc = editorDocOf(blocks);
  mirroredDoc = null;
  const canonicalMarkdown = deriveFromDoc(doc);
  const editorContent = serializeEditorDoc(doc);
  rememberParsedDoc(editorContent, doc);
  return { editorContent, canonicalMarkdown: await canonicalMarkdown };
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
