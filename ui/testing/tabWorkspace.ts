// Test fixture: the tab layer with the real editor, store, conversion and source editor, the
// document flows against an in-memory host, and scripted answers to the questions the flows ask.
// It takes itself down when the test that made it finishes.
import { expect, onTestFinished, vi } from "vitest";
import { createInProcessRunner } from "../editor/conversion/conversionRunner";
import { sourceAwareReconcile } from "../editor/source/sourceAwareReconcile";
import { TestHost, type TestHostOptions } from "./testHost";
import { APP_STATE_KEY, loadAppState, type AppState } from "../workspace/appState/appState";
import { buildFlowContext } from "../workspace/controller/flowContext";
import { createUntitledDocument } from "../workspace/flows/documentFlows";
import { createDocumentOperationFlag } from "../workspace/flows/documentOperationFlag";
import { DISCARD_CHANGES_PROMPT } from "../workspace/flows/flowTypes";
import { handleOpen, saveWithNotifications } from "../workspace/flows/userFlows";
import { createWorkspaceServices, documentFlowServices } from "../workspace/services/workspaceServices";
import type {
  ConfirmRequest,
  NotificationKind,
  NotificationRequest,
  SaveChangesChoice,
} from "../workspace/prompts/promptTypes";
import type { ScrollOffsets } from "../workspace/tabs/tabDependencies";
import { createTabLayer } from "../workspace/tabs/tabLayer";
import { documentTabPort, editorTabPort } from "../workspace/tabs/tabPorts";
import { stubLayoutForEditor } from "./noLayout";

export interface FixtureOptions extends TestHostOptions {
  /** Answers to the Save / Discard / Cancel question, in order; a question without one waits. */
  saveChoices?: SaveChangesChoice[];
  /** Answers to the discard question, in order; a question without one keeps editing. */
  discardAnswers?: boolean[];
  /** Answers to the flows' yes/no questions (`confirm`), in order; a question without one is cancelled. */
  confirmAnswers?: boolean[];
  /** The application state in local storage when the workspace starts. */
  storedState?: unknown;
  /** Begin loading the start-up document with the services, as the page does. */
  beginStartupLoad?: boolean;
}

/** A tab workspace for one test, over services of its own. */
export function tabWorkspace(options: FixtureOptions = {}) {
  stubLayoutForEditor();
  const host = new TestHost(options);
  localStorage.clear();
  if (options.storedState !== undefined) localStorage.setItem(APP_STATE_KEY, JSON.stringify(options.storedState));
  const services = createWorkspaceServices({
    transport: host,
    runner: createInProcessRunner(),
    beginStartupLoad: options.beginStartupLoad,
  });
  const { store, session } = services;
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
  const discardAnswers = [...(options.discardAnswers ?? [])];
  const questions: { activePath: string | null }[] = [];
  const discardQuestions: ConfirmRequest[] = [];
  const confirmAnswers = [...(options.confirmAnswers ?? [])];
  const confirms: ConfirmRequest[] = [];
  const confirm = async (request: ConfirmRequest) => {
    confirms.push(request);
    return confirmAnswers.shift() ?? false;
  };
  let appState: AppState = loadAppState();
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
    document: documentTabPort(store),
    flag,
    confirmDiscard: async () => {
      discardQuestions.push(DISCARD_CHANGES_PROMPT);
      return discardAnswers.shift() ?? false;
    },
    requestSaveChanges,
    saveWithNotifications: () => saveWithNotifications(context),
    createUntitledDocument: () => createUntitledDocument(documentFlowServices(services)),
    newTabId: (() => {
      let next = 0;
      return () => `tab-${++next}`;
    })(),
  });
  const stopFollowing = tabs.followStore();
  onTestFinished(stopFollowing);
  // A focused editor's selection timer must not fire after the test's page is gone.
  onTestFinished(() => services.session.editor.destroy());
  const context = buildFlowContext(
    services,
    tabs,
    { notify, confirm },
    (next) => {
      appState = next;
    },
    sourceAwareReconcile(session),
  );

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
    /** The Save / Discard / Cancel questions asked, with the document shown while each was open. */
    questions,
    /** The discard questions asked. */
    discardQuestions,
    /** The yes/no questions the flows asked through the prompt service. */
    confirms,
    requestSaveChanges,
    /** The application state the flows last handed to the workspace. */
    appState: () => appState,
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
    /** Opens a file through the Open dialog. */
    async open(path: string) {
      host.answerOpenDialog(path);
      await handleOpen(context);
    },
    /** Types at the end of the formatted editor and waits for the Markdown of this edit. */
    async type(text: string) {
      const before = store.getState().currentCanonicalMarkdown;
      editor.chain().focus("end").insertContent(text).run();
      // Text the document may already have held does not count: the Markdown must have changed.
      await vi.waitFor(() => {
        expect(store.getState().currentCanonicalMarkdown).not.toBe(before);
        expect(store.getState().currentCanonicalMarkdown).toContain(text);
      });
    },
    idOf(name: string) {
      const tab = tabs.getState().tabs.find((entry) => entry.name === name);
      if (!tab) throw new Error(`no tab ${name}`);
      return tab.id;
    },
  };
}

/** What `tabWorkspace` gives a test. */
export type TabWorkspace = ReturnType<typeof tabWorkspace>;
