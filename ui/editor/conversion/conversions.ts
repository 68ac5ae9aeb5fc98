import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { EditorDocumentPort } from "../editorDocumentPort";
import { createEditorCodec, type EditorCodec } from "../schema/editorSchema";
import { createParsedDocCache, type ParsedDocCache } from "../schema/parsedDocCache";
import { createUtf8SizeFollower } from "../statistics/utf8Size";
import type { BlockPatch } from "./blockMarkdown";
import type { ConversionRunner } from "./conversionProtocol";
import { createDefaultRunner } from "./conversionRunner";
import { createDerivationQueue } from "./derivationQueue";
import { joinFrontMatter, splitFrontMatter } from "./frontMatter";
import { NO_LOSSY_CONTENT, type LossyContent } from "./lossyContent";
import { warmUpTexts } from "./warmUp";

/** The editor HTML of an empty document. */
export const EMPTY_EDITOR_HTML = "<p></p>";
/** The canonical Markdown of an empty document. */
export const EMPTY_CANONICAL_MARKDOWN = "\n";

/** What opening Markdown gives the editor. */
export interface EditorConversion {
  /** Editor HTML, already normalised through the editor schema. */
  editorContent: string;
  /** The canonical Markdown of exactly that content, after the front matter. */
  canonicalMarkdown: string;
  /** The text's front matter as it was written (empty when it has none); the editor never holds it. */
  frontMatter: string;
  /** What of the text the formatted editor cannot keep. */
  lossyContent: LossyContent;
}

interface SourceSwitchRecord {
  generation: number;
  html: string;
  markdown: string;
}

/** What the conversions are made with. */
export interface ConversionPorts {
  /** The document store the derived Markdown and the source text's Markdown go to. */
  store: EditorDocumentPort;
  /** Where the pipelines run; the page's worker (or the page itself without workers) when not given. */
  runner?: ConversionRunner;
  /** The codec of the live editor's schema; one of its own when not given. */
  codec?: EditorCodec;
  /** Where an opened document's parse waits for the editor to load it. */
  parsedDocs?: ParsedDocCache<unknown>;
  /** The formatted editor's current document, when there is an editor. */
  readEditorDoc?: () => ProseMirrorNode | null;
}

/** The Markdown conversions of one editor session, and the state that keeps their results in order. */
export interface Conversions {
  /**
   * Starts the conversion worker ahead of the first file, so opening does not wait for it to load, and
   * once the page is idle reads a warm-up text into the editor's blocks, so the page's part of the
   * first opening is compiled too. Nothing of it is kept.
   */
  prepareConversions(): void;
  /**
   * Opens Markdown: its HTML is read into the editor's blocks part by part while the runner is still
   * writing the rest, and the document's first Markdown also leaves the runner ready for the first edit.
   * `onProgress` hears, after each part, about what share of the text is read into blocks so far.
   */
  markdownToEditor(markdown: string, onProgress?: (share: number) => void): Promise<EditorConversion>;
  /** The canonical Markdown of editor HTML. */
  editorToMarkdown(editorHtml: string): Promise<string>;
  /** The source-text rule: unchanged source keeps the text as loaded (and Saved), anything else is Modified. */
  applySourceMarkdown(text: string): void;
  /** Leaving source mode: while the editor still holds this HTML, its Markdown is this source text. */
  rememberSourceSwitch(editorHtml: string, sourceText: string): void;
  /** Tab activation, new tab registered, last tab closed: results asked for before are dropped. */
  invalidateConversions(): void;
  /** Called by the load flows and New right before they record the new document in the store. */
  advanceConversionGeneration(): void;
  /**
   * Keeps the store's canonical Markdown current for the formatted editor's content. Returns the
   * Markdown it computed; writes it to the store only when no newer request, source write or document
   * change came in meanwhile.
   */
  reconcileCanonicalFromEditorHtml(editorHtml: string): Promise<string>;
  /** The editor's update handler: the same as `reconcileCanonicalFromEditorHtml` for its document. */
  reconcileCanonicalFromEditorDoc(doc: ProseMirrorNode): Promise<string>;
  /**
   * The UTF-8 size of a document's Markdown: known without reading it when the runner assembled it,
   * else worked out from the size of the text asked about before and what changed since.
   */
  markdownUtf8Size(markdown: string): number;
  /** For tests and benchmarks: the counters and the source-switch record. */
  conversionCacheState(): {
    conversionGeneration: number;
    requestCounter: number;
    sourceSwitch: SourceSwitchRecord | null;
    queuedDerivations: number;
  };
}

type DerivationInput = { doc: ProseMirrorNode } | { html: string };

// How many recently edited documents the runner keeps a copy of (tabs switched between).
const MIRRORED_DOCUMENTS = 4;

/** The conversions of one editor session. */
export function createConversions({
  store,
  runner = createDefaultRunner(),
  codec = createEditorCodec(),
  parsedDocs = createParsedDocCache(),
  readEditorDoc = () => null,
}: ConversionPorts): Conversions {
  const { blockHtml, editorDocHasHtml, editorDocOf, parseEditorBlocks, serializeEditorDoc } = codec;

  // The conversion cache: the generation moves when the document in the editor is replaced, the
  // request counter on every request or source write; a result is written only while both still have
  // the values they had when it was asked for.
  let conversionGeneration = 0;
  let requestCounter = 0;
  let sourceSwitch: SourceSwitchRecord | null = null;
  let documentsOpened = 0;
  // Each document opened in parts primes the runner under a number of its own.
  let primingSessions = 0;
  const followUtf8Size = createUtf8SizeFollower();

  // The runner keeps copies of recently edited documents as lists of block HTML strings; each entry
  // here is the document its copy was last made from, so the next request sends only the blocks that
  // differ, also for a document edited again after another tab was shown.
  const copies: { doc: ProseMirrorNode | null; used: number }[] = Array.from({ length: MIRRORED_DOCUMENTS }, () => ({
    doc: null,
    used: 0,
  }));
  let copyUses = 0;

  /** The copy made from this document or an earlier state of it, else the one used longest ago. */
  function copyFor(doc: ProseMirrorNode, fresh: boolean): number {
    let chosen = -1;
    if (!fresh && doc.childCount > 0) {
      chosen = copies.findIndex(
        ({ doc: made }) =>
          made !== null &&
          made.childCount > 0 &&
          (made.firstChild === doc.firstChild || made.lastChild === doc.lastChild),
      );
    }
    if (chosen < 0) {
      chosen = 0;
      for (let i = 1; i < copies.length; i += 1) if (copies[i].used < copies[chosen].used) chosen = i;
      copies[chosen].doc = null;
    }
    copyUses += 1;
    copies[chosen].used = copyUses;
    return chosen;
  }

  /** The patch bringing the copy to `doc`; a whole one leaves out the first blocks the runner was primed with. */
  function patchFor(doc: ProseMirrorNode, copy: number, primed?: BlockPatch["primed"]): BlockPatch {
    const before = copies[copy].doc;
    copies[copy].doc = doc;
    if (!before) {
      const from = primed?.count ?? 0;
      const insert: string[] = new Array(doc.childCount - from);
      for (let i = from; i < doc.childCount; i += 1) insert[i - from] = blockHtml(doc.child(i));
      return { reset: true, baseCount: 0, start: 0, deleteCount: 0, insert, copy, ...(primed ? { primed } : {}) };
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
    return { reset: false, baseCount: before.childCount, start, deleteCount: endBefore - start, insert, copy };
  }

  /** `fresh`: the document is new; `primed`: its first blocks are the ones the runner was primed with. */
  async function deriveFromDoc(doc: ProseMirrorNode, fresh = false, primed?: BlockPatch["primed"]): Promise<string> {
    const copy = copyFor(doc, fresh);
    const patch = patchFor(doc, copy, primed);
    try {
      return await runner.blocksToMarkdown(patch);
    } catch (error) {
      // The runner's copies are in doubt (a replaced worker starts without any, or lost what it was
      // primed with): send the whole document.
      for (const entry of copies) entry.doc = null;
      if (patch.reset && !patch.primed) throw error;
      return runner.blocksToMarkdown(patchFor(doc, copy));
    }
  }

  const derivations = createDerivationQueue<DerivationInput>((input) =>
    "doc" in input ? deriveFromDoc(input.doc) : runner.htmlToMarkdown(input.html),
  );

  function applySourceMarkdown(text: string): void {
    requestCounter += 1;
    const raw = store.getState().activeDocument.rawLoadedContent;
    if (text === raw.replace(/\r\n?/g, "\n")) {
      store.setState({ currentCanonicalMarkdown: raw, isDirty: false });
    } else {
      store.setState({ currentCanonicalMarkdown: text, isDirty: true });
    }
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
    // The editor holds the text after the front matter; the document's Markdown has it in front.
    const { frontMatter } = store.getState().activeDocument;
    const whole = joinFrontMatter(frontMatter, await derivations.request(input));
    if (generation === conversionGeneration && request === requestCounter) {
      store.getState().reconcileCurrentCanonicalMarkdown(whole);
    }
    return whole;
  }

  return {
    prepareConversions() {
      if (!runner.prepare) return;
      runner.prepare();
      // After the worker's own warm-up, which a request would cut short.
      setTimeout(() => {
        // A document opened meanwhile has done the warming, and must not wait behind it.
        if (documentsOpened > 0) return;
        const [text] = warmUpTexts(1, 12);
        runner
          .markdownToHtml(text)
          .then((html) => {
            for (const block of parseEditorBlocks(html)) blockHtml(block);
          })
          .catch(() => {});
      }, 2000);
    },

    async markdownToEditor(text, onProgress) {
      documentsOpened += 1;
      const { frontMatter, body: markdown } = splitFrontMatter(text);
      let lossyContent = NO_LOSSY_CONTENT;
      const blocks: ProseMirrorNode[] = [];
      const written: string[] = [];
      // The blocks' text stands for the Markdown read so far; markup makes the Markdown a little
      // longer, so the share stays below one until the last part.
      let textRead = 0;
      const readPart = (html: string) => {
        for (const block of parseEditorBlocks(html)) {
          // Written now, while the runner works on the next part; kept with the block.
          written.push(blockHtml(block));
          blocks.push(block);
          if (onProgress) textRead += block.textContent.length + 1;
        }
        onProgress?.(Math.min(0.99, textRead / Math.max(1, markdown.length)));
      };
      // The parts handed out before the last: the runner converts each to Markdown while the page
      // reads the next, ahead of the whole document's conversion below, and keeps their blocks.
      primingSessions += 1;
      const session = primingSessions;
      let primedCount = 0;
      const readEarlyPart = (html: string) => {
        const start = written.length;
        readPart(html);
        if (!runner.primeBlocks) return;
        runner.primeBlocks(written.slice(start), session).catch(() => {});
        primedCount = written.length;
      };
      readPart(
        await runner.markdownToHtml(markdown, readEarlyPart, (found) => {
          lossyContent = found;
        }),
      );
      const doc = editorDocOf(blocks);
      const canonicalMarkdown = deriveFromDoc(doc, true, primedCount > 0 ? { session, count: primedCount } : undefined);
      const editorContent = serializeEditorDoc(doc);
      parsedDocs.remember(editorContent, doc);
      return {
        editorContent,
        canonicalMarkdown: joinFrontMatter(frontMatter, await canonicalMarkdown),
        frontMatter,
        lossyContent,
      };
    },

    editorToMarkdown: (editorHtml) => runner.htmlToMarkdown(editorHtml),

    applySourceMarkdown,

    rememberSourceSwitch(editorHtml, sourceText) {
      requestCounter += 1;
      sourceSwitch = { generation: conversionGeneration, html: editorHtml, markdown: sourceText };
    },

    invalidateConversions() {
      conversionGeneration += 1;
      requestCounter += 1;
      sourceSwitch = null;
    },

    advanceConversionGeneration() {
      conversionGeneration += 1;
    },

    reconcileCanonicalFromEditorHtml(editorHtml) {
      // The editor's own content is converted from its blocks, which is much cheaper to keep current.
      const doc = readEditorDoc();
      if (doc && editorDocHasHtml(doc, editorHtml)) return reconcile({ doc }, (html) => html === editorHtml);
      return reconcile({ html: editorHtml }, (html) => html === editorHtml);
    },

    reconcileCanonicalFromEditorDoc: (doc) => reconcile({ doc }, (html) => editorDocHasHtml(doc, html)),

    markdownUtf8Size: (markdown) => runner.utf8SizeOf?.(markdown) ?? followUtf8Size(markdown),

    conversionCacheState: () => ({
      conversionGeneration,
      requestCounter,
      sourceSwitch,
      queuedDerivations: derivations.depth,
    }),
  };
}
