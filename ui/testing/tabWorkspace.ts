// Test fixture: the tab layer with the real editor, store, conversion and source editor, the
// document flows against an in-memory host, and scripted answers to the save question.
import { expect, vi } from "vitest";
import { invalidateConversions, setConversionRunner } from "../editor/conversion";
import { createInProcessRunner } from "../editor/conversion/conversionRunner";
import { configureEditorSession, createVelluxEditor, setEditorHtml } from "../editor/editorSession";
import { sourceAwareReconcile } from "../editor/source/sourceAwareReconcile";
import { createSourceStore } from "../editor/source/sourceStore";
import { setBridgeTransport } from "../host/bridge";
import { TestHost, type TestHostOptions } from "./testHost";
import { buildFlowContext } from "../workspace/controller/flowContext";
import { documentStore } from "../workspace/documentStore";
import { createUntitledDocument } from "../workspace/flows/documentFlows";
import { createDocumentOperationFlag } from "../workspace/flows/documentOperationFlag";
import { handleOpen, saveWithNotifications } from "../workspace/flows/userFlows";
import type { NotificationKind, NotificationRequest, SaveChangesChoice } from "../workspace/prompts/promptTypes";
import { createTabLayer, type ScrollOffsets } from "../workspace/tabs/tabLayer";
import { editorTabPort } from "../workspace/tabs/tabPorts";

let layoutStubbed = false;
function stubLayout() {
  if (layoutStubbed) return;
  layoutStubbed = true;
  // jsdom has no layout; the editor asks for rectangles when it scrolls the caret into view.
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect = () => new DOMRect(0, 0, 0, 0);
  Element.prototype.getClientRects = () => [] as unknown as DOMRectList;
  document.elementFromPoint = () => null;
  setConversionRunner(createInProcessRunner());
}

export interface FixtureOptions extends TestHostOptions {
  /** Answers to the Save / Discard / Cancel question, in order; a question without one waits. */
  saveChoices?: SaveChangesChoice[];
}

export function tabWorkspace(options: FixtureOptions = {}) {
  stubLayout();
  const host = new TestHost(options);
  setBridgeTransport(host);
  localStorage.clear();
  invalidateConversions();
  documentStore.reset();
  const editor = createVelluxEditor();
  if (!editor.view.dom.isConnected) document.body.append(editor.view.dom);
  const source = createSourceStore();
  configureEditorSession({ isSourceMode: () => source.getState().mode, resetSourceText: (text) => source.reset(text) });
  source.setMode(false);
  setEditorHtml("<p></p>");

  const notes: (NotificationRequest & { kind: NotificationKind })[] = [];
  const record = (kind: NotificationKind) => (request: NotificationRequest) => void notes.push({ kind, ...request });
  const notify = {
    info: record("info"),
    success: record("success"),
    warning: record("warning"),
    error: record("error"),
  };
  const saveChoices = [...(options.saveChoices ?? [])];
  const questions: { activePath: string | null }[] = [];
  // A question without a scripted answer stays open until the test answers it.
  let pendingAnswer: ((choice: SaveChangesChoice) => void) | null = null;
  let scroll: ScrollOffsets = { scrollTop: 0, scrollLeft: 0 };
  let scrollReads = 0;

  const requestSaveChanges = (): Promise<SaveChangesChoice> => {
    questions.push({ activePath: documentStore.getState().currentFilePath });
    const scripted = saveChoices.shift();
    if (scripted) return Promise.resolve(scripted);
    return new Promise((resolve) => {
      pendingAnswer = resolve;
    });
  };

  const flag = createDocumentOperationFlag();
  const tabs = createTabLayer({
    editor: editorTabPort(),
    source,
    scroll: {
      read: () => {
        scrollReads += 1;
        return scroll;
      },
      write: (offsets) => {
        scroll = { scrollTop: offsets.scrollTop, scrollLeft: offsets.scrollLeft };
      },
    },
    flag,
    confirmDiscard: async () => false,
    requestSaveChanges,
    saveWithNotifications: () => saveWithNotifications(context),
    createUntitledDocument,
    newTabId: (() => {
      let next = 0;
      return () => `tab-${++next}`;
    })(),
  });
  const stopFollowing = tabs.followStore();
  const context = {
    ...buildFlowContext(tabs, notify, () => undefined),
    reconcileCanonicalFromEditorHtml: sourceAwareReconcile(() => source.getState().mode),
  };

  return {
    host,
    editor,
    source,
    flag,
    tabs,
    context,
    notes,
    questions,
    requestSaveChanges,
    stopFollowing,
    setScroll: (next: ScrollOffsets) => {
      scroll = next;
    },
    scroll: () => scroll,
    /** How often the tabs have read the scroll offsets from the page. */
    scrollReads: () => scrollReads,
    answer(choice: SaveChangesChoice) {
      const resolve = pendingAnswer;
      pendingAnswer = null;
      resolve?.(choice);
    },
    /** The tab list as short records: name, Modified mark, active mark. */
    strip: () => tabs.getState().tabs.map((tab) => `${tab.name}${tab.dirty ? "*" : ""}${tab.active ? "!" : ""}`),
    async open(path: string) {
      host.answerOpenDialog(path);
      await handleOpen(context);
    },
    async type(text: string) {
      editor.chain().focus("end").insertContent(text).run();
      await vi.waitFor(() => expect(documentStore.getState().currentCanonicalMarkdown).toContain(text));
    },
    idOf(name: string) {
      const tab = tabs.getState().tabs.find((entry) => entry.name === name);
      if (!tab) throw new Error(`no tab ${name}`);
      return tab.id;
    },
  };
}

export type TabWorkspace = ReturnType<typeof tabWorkspace>;
