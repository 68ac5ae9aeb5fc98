// Runs inside Chromium: opens generated documents in the real editor with the conversion worker,
// and types into them, timing what the user waits for. The page loads the app's styles and content CSS
// and puts the editor in the app's scroll container, so typing is measured with what users get.
import "../../../ui/assets/styles.css";
import "../../../ui/editor/editorContent.css";
import { createDocumentStore } from "../../../ui/workspace/documentStore";
import { createEditorSession } from "../../../ui/editor/editorSession";
import { TextSelection } from "@tiptap/pm/state";
import { sampleMarkdown } from "./sampleMarkdown";
import { HOSTILE_MARKDOWN } from "./hostileMarkdown";
import { applyOffscreenBlockSkipping } from "../../../ui/editor/offscreenBlocks";
import { createDefaultRunner } from "../../../ui/editor/conversion/conversionRunner";

const phaseRunner = createDefaultRunner();

// The editor's runner, watched so that opening can tell the worker's Markdown → HTML from the rest.
let markdownToHtmlDone = 0;
const openRunner = createDefaultRunner();
const documentStore = createDocumentStore();
const session = createEditorSession({
  store: documentStore,
  runner: {
    ...openRunner,
    markdownToHtml: async (text, onPart) => {
      const html = await openRunner.markdownToHtml(text, onPart);
      markdownToHtmlDone = performance.now();
      return html;
    },
  },
});
const { editor, conversions } = session;
const { blockHtml, parseEditorHtml, serializeEditorDoc } = session.codec;
const { advanceConversionGeneration, conversionCacheState, invalidateConversions, markdownToEditor } = conversions;
const getEditorHtml = () => session.getEditorHtml();
const setEditorHtml = (html: string) => session.setEditorHtml(html);

/**
 * Each step of opening on its own: worker Markdown→HTML, the schema's parse and its HTML, the worker's
 * block-by-block canonical Markdown, loading the editor and the first paint.
 */
async function phases(markdown: string) {
  const t0 = performance.now();
  const html = await phaseRunner.markdownToHtml(markdown);
  const t1 = performance.now();
  const doc = parseEditorHtml(html);
  const t2 = performance.now();
  const editorHtml = serializeEditorDoc(doc);
  const t3 = performance.now();
  const blocks = Array.from({ length: doc.childCount }, (_, i) => blockHtml(doc.child(i)));
  const canonical = await phaseRunner.blocksToMarkdown({ reset: true, baseCount: 0, start: 0, deleteCount: 0, insert: blocks });
  const t4 = performance.now();
  invalidateConversions();
  advanceConversionGeneration();
  documentStore.getState().markLoaded({ rawMarkdown: markdown, canonicalMarkdown: canonical, path: "/bench/doc.md", fileMtime: 0, source: "open" });
  session.parsedDocs.remember(editorHtml, doc);
  setEditorHtml(editorHtml);
  const t5 = performance.now();
  await nextFrame();
  const t6 = performance.now();
  return {
    markdownToHtmlMs: t1 - t0, schemaParseMs: t2 - t1, schemaHtmlMs: t3 - t2, htmlToMarkdownMs: t4 - t3,
    loadMs: t5 - t4, paintMs: t6 - t5, blocks: doc.childCount,
  };
}

const variant = new URLSearchParams(location.search).get("variant") ?? "";
// `nocv`: without the content CSS's `content-visibility` on top-level blocks, to see what it saves.
if (variant.includes("nocv")) {
  const style = document.createElement("style");
  style.textContent = ".editor-content .ProseMirror > * { content-visibility: visible; contain-intrinsic-size: none; }";
  document.head.append(style);
}
if (variant.includes("nospell")) editor.view.dom.setAttribute("spellcheck", "false");
applyOffscreenBlockSkipping(document.documentElement);
document.getElementById("editor")!.append(editor.view.dom);

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * Resolves when the store's canonical Markdown has `length` characters: the text typed so far is
 * plain, so it adds its own length. (Searching 10 MB of text for the typed marker would cost the
 * page more than the keystroke does.)
 */
function storeHasLength(length: number): Promise<number> {
  return new Promise((resolve) => {
    const check = () => {
      if (documentStore.getState().currentCanonicalMarkdown.length === length) {
        unsubscribe();
        resolve(performance.now());
      }
    };
    const unsubscribe = documentStore.subscribe(check);
    check();
  });
}

async function open(markdown: string) {
  const longTasks: number[] = [];
  const observer = new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration)));
  observer.observe({ entryTypes: ["longtask"] });
  const t0 = performance.now();
  const converted = await markdownToEditor(markdown);
  const t1 = performance.now();
  invalidateConversions();
  advanceConversionGeneration();
  documentStore.getState().markLoaded({ rawMarkdown: markdown, canonicalMarkdown: converted.canonicalMarkdown, path: "/bench/doc.md", fileMtime: 0, source: "open" });
  setEditorHtml(converted.editorContent);
  const t2 = performance.now();
  await nextFrame();
  const t3 = performance.now();
  // Long tasks are reported a little after they end.
  await sleep(50);
  observer.disconnect();
  return {
    longTasks: longTasks.length, longestTaskMs: longTasks.length ? Math.max(...longTasks) : 0,
    convertMs: t1 - t0, markdownToHtmlMs: markdownToHtmlDone - t0, schemaAndMarkdownMs: t1 - markdownToHtmlDone,
    loadMs: t2 - t1, paintMs: t3 - t2, totalMs: t3 - t0, isDirty: documentStore.getState().isDirty,
  };
}

/** Types `count` characters into the middle of the document, `intervalMs` apart. */
async function type(count: number, intervalMs: number) {
  const doc = editor.state.doc;
  let position = -1;
  doc.descendants((node, pos) => {
    if (position < 0 && node.isText && pos > doc.content.size / 2) position = pos + 1;
    return position < 0;
  });
  // One text node holding the middle (a single huge block): type into its middle.
  if (position < 0) position = Math.floor(doc.content.size / 2);
  // The caret is where the user looks: scrolled into view, with the blocks around it drawn.
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, position)).scrollIntoView());
  await nextFrame();

  const busy: number[] = [];
  const untilFrame: number[] = [];
  const modifiedDelay: number[] = [];
  const longTasks: number[] = [];
  const observer = new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration)));
  observer.observe({ entryTypes: ["longtask"] });
  let lastTyped = 0;
  let length = documentStore.getState().currentCanonicalMarkdown.length;
  let lastMarker = "";
  for (let i = 0; i < count; i += 1) {
    const marker = `Q${i}Z`;
    lastMarker = marker;
    length += marker.length;
    const { from } = editor.state.selection;
    const start = performance.now();
    editor.view.dispatch(editor.state.tr.insertText(marker, from));
    busy.push(performance.now() - start);
    lastTyped = start;
    const current = storeHasLength(length).then((t) => modifiedDelay.push(t - start));
    await nextFrame();
    untilFrame.push(performance.now() - start);
    if (i === count - 1) await current;
    else await sleep(intervalMs);
  }
  const lastCurrent = performance.now() - lastTyped;
  observer.disconnect();
  if (!documentStore.getState().currentCanonicalMarkdown.includes(lastMarker)) {
    throw new Error("The store's Markdown does not hold the text typed last.");
  }
  const sorted = (values: number[]) => [...values].sort((a, b) => a - b);
  const median = (values: number[]) => sorted(values)[Math.floor(values.length / 2)];
  const max = (values: number[]) => Math.max(...values);
  return {
    busyMedianMs: median(busy), busyMaxMs: max(busy),
    frameMedianMs: median(untilFrame), frameMaxMs: max(untilFrame),
    modifiedMedianMs: modifiedDelay.length ? median(modifiedDelay) : NaN,
    lastKeystrokeToModifiedMs: lastCurrent,
    keystrokesWithOwnDerivation: modifiedDelay.length,
    longTasks: longTasks.length, longestTaskMs: longTasks.length ? max(longTasks) : 0,
    queued: conversionCacheState().queuedDerivations,
  };
}

/** Splits one keystroke's main-thread work into its parts. */
function keystrokeParts() {
  const { from } = editor.state.selection;
  const t0 = performance.now();
  const tr = editor.state.tr.insertText("k", from);
  const state = editor.state.apply(tr);
  const t1 = performance.now();
  editor.view.updateState(state);
  const t2 = performance.now();
  const html = getEditorHtml()!;
  const t3 = performance.now();
  const copy = structuredClone(html);
  const t4 = performance.now();
  editor.view.dispatch(editor.state.tr.insertText("d", editor.state.selection.from));
  const t5 = performance.now();
  return { applyMs: t1 - t0, viewUpdateMs: t2 - t1, editorHtmlMs: t3 - t2, cloneMs: t4 - t3, fullDispatchMs: t5 - t4, blocks: editor.state.doc.childCount, bytes: copy.length };
}

async function run(sizes: number[], keystrokes: number, intervalMs: number) {
  const results = [];
  for (const size of sizes) {
    const markdown = sampleMarkdown(size);
    const opened = await open(markdown);
    const typing = await type(keystrokes, intervalMs);
    results.push({ bytes: markdown.length, opened, typing, htmlBytes: getEditorHtml()!.length });
    // Undo everything typed, so the next size starts from a clean page state.
    await sleep(50);
  }
  return results;
}

/** Opens one of the hostile documents and types into it; a failure to open is reported, not thrown. */
async function hostile(name: string, keystrokes: number) {
  const markdown = HOSTILE_MARKDOWN[name]();
  try {
    const opened = await open(markdown);
    const typing = await type(keystrokes, 120);
    return { bytes: markdown.length, opened, typing, blocks: editor.state.doc.childCount };
  } catch (error) {
    return { bytes: markdown.length, error: error instanceof Error ? error.message : String(error) };
  }
}

(window as unknown as { __bench: unknown }).__bench = {
  run,
  phases,
  keystrokeParts,
  open,
  type,
  sampleMarkdown,
  hostile,
  hostileNames: () => Object.keys(HOSTILE_MARKDOWN),
  hostileMarkdown: (name: string) => HOSTILE_MARKDOWN[name](),
};
(window as unknown as { __benchReady: boolean }).__benchReady = true;
