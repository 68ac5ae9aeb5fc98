// Test fixture: the tab layer with the real editor, store, conversion and source editor, the
// document flows against an in-memory host, and scripted answers to the save question.
import { expect, vi } from "vitest";
import { createInProcessRunner } from "../../editor/conversion/conversionRunner";
import { sourceAwareReconcile } from "../../editor/source/sourceAwareReconcile";
import { TestHost, type TestHostOptions } from "../../host/testHost";
import { buildFlowContext } from "../controller/flowContext";
import { createUntitledDocument } from "../flows/documentFlows";
import { createDocumentOperationFlag } from "../flows/documentOperationFlag";
import { handleOpen, saveWithNotifications } from "../flows/userFlows";
import { createWorkspaceServices, documentFlowServices } from "../services/workspaceServices";
import type { NotificationKind, NotificationRequest, SaveChangesChoice } from "../prompts/promptTypes";
import { createTabLayer, type ScrollOffsets } from "./tabLayer";
import { editorTabPort } from "./tabPorts";

let layoutStubbed = false;
function stubLayout() {
  if (layoutStubbed) return;
  layoutStubbed = true;
  // jsdom has no layout; the editor asks for rectangles when it scrolls the caret into view.
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect = () => new DOMRect(0, 0, 0, 0);
  Element.prototype.getClientRects = () => [] as unknown as DOMRectList;
  document.elementFromPoint = () => null;
}

export interface FixtureOptions extends TestHostOptions {
  /** Answers to the Save / Discard / Cancel question, in order; a question without one waits. */
  saveChoices?: SaveChangesChoice[];
}

export function tabWorkspace(options: FixtureOptions = {}) {
  stubLayout();
  const host = new TestHost(options);
  const services = createWorkspaceServices({ transport: host, runner: createInProcessRunner() });
  const { store, session } = services;
  localStorage.clear();
  const { editor, source } = session;
  // The editor of the workspace made before goes: one editor in the page, as in the app.
  document.querySelectorAll(".ProseMirror").forEach((element) => element.remove());
  document.body.append(editor.view.dom);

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
    questions.push({ activePath: store.getState().currentFilePath });
    const scripted = saveChoices.shift();
    if (scripted) return Promise.resolve(scripted);
    return new Promise((resolve) => {
      pendingAnswer = resolve;
    });
  };

  const flag = createDocumentOperationFlag();
  const tabs = createTabLayer({
    editor: editorTabPort(session),
    store,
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
    createUntitledDocument: () => createUntitledDocument(documentFlowServices(services)),
    newTabId: (() => {
      let next = 0;
      return () => `tab-${++next}`;
    })(),
  });
  const stopFollowing = tabs.followStore();
  const context = buildFlowContext(services, tabs, notify, () => undefined, sourceAwareReconcile(session));

  return {
    host,
    services,
    store,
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
      await vi.waitFor(() => expect(store.getState().currentCanonicalMarkdown).toContain(text));
    },
    idOf(name: string) {
      const tab = tabs.getState().tabs.find((entry) => entry.name === name);
      if (!tab) throw new Error(`no tab ${name}`);
      return tab.id;
    },
  };
}

export type TabWorkspace = ReturnType<typeof tabWorkspace>;
