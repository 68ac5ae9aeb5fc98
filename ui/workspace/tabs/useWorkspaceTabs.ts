// The workspace's tabs and source editor for the controller: one source editor, one tab layer over
// the page's one formatted editor, and the switch between formatted editing and Markdown source.
import { useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import { configureEditorSession } from "../../editor/editorSession";
import { sourceAwareReconcile } from "../../editor/source/sourceAwareReconcile";
import { createModeSwitch } from "../../editor/source/sourceModeSwitch";
import { createSourceStore } from "../../editor/source/sourceStore";
import { useSourceState } from "../../editor/source/useSourceState";
import { createUntitledDocument } from "../flows/documentFlows";
import { DISCARD_CHANGES_PROMPT, type DocumentOperationFlag } from "../flows/flowTypes";
import type { AppUx } from "../prompts/promptTypes";
import type { TabDocumentPort } from "./tabDependencies";
import { createTabLayer } from "./tabLayer";
import { editorScrollPort, editorTabPort } from "./tabPorts";

/** What the workspace's tabs are made with. */
export interface WorkspaceTabsOptions {
  /** The document store, as the tabs use it. */
  document: TabDocumentPort;
  flag: DocumentOperationFlag;
  ux: AppUx;
  /** The Save flow's steps with its notifications, for a caller that holds the operation flag. */
  saveWithNotifications(): Promise<void>;
  /** Called after every tab activation. */
  onActivated?(): void;
}

const isModalDialogOpen = () => document.querySelector("dialog[open]") !== null;

/** The tab layer, the source editor and the mode switch, made once for the workspace. */
export function useWorkspaceTabs(options: WorkspaceTabsOptions) {
  const latest = useRef(options);
  latest.current = options;
  const { document: documentPort, flag, ux } = options;

  const source = useMemo(() => {
    const store = createSourceStore();
    // Every document load asks whether source mode is on and, when it is, resets the source text.
    configureEditorSession({ isSourceMode: () => store.getState().mode, resetSourceText: (text) => store.reset(text) });
    return store;
  }, []);

  const tabs = useMemo(
    () =>
      createTabLayer({
        editor: editorTabPort(),
        source,
        scroll: editorScrollPort(),
        document: documentPort,
        flag,
        confirmDiscard: () => ux.confirm(DISCARD_CHANGES_PROMPT),
        requestSaveChanges: () => ux.requestSaveChanges(),
        saveWithNotifications: () => latest.current.saveWithNotifications(),
        createUntitledDocument,
        onActivated: () => latest.current.onActivated?.(),
      }),
    [documentPort, flag, ux, source],
  );
  useEffect(() => tabs.followStore(), [tabs]);

  const modeSwitch = useMemo(
    () => createModeSwitch({ source, flag, isModalDialogOpen, notifyError: (request) => ux.notify.error(request) }),
    [source, flag, ux],
  );

  // The flows' reconcile: in source mode the store already holds the source text's Markdown.
  const reconcile = useMemo(() => sourceAwareReconcile(() => source.getState().mode), [source]);

  const tabState = useSyncExternalStore(tabs.subscribe, tabs.getState, tabs.getState);
  const sourceState = useSourceState(source);
  return { source, sourceState, tabs, tabState, modeSwitch, reconcile };
}
