// The workspace's tabs and source editor for the controller: one tab layer over the session's one
// formatted editor and one source editor, and the switch between formatted editing and Markdown
// source.
import { useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import { sourceAwareReconcile } from "../../editor/source/sourceAwareReconcile";
import { createModeSwitch } from "../../editor/source/sourceModeSwitch";
import { useSourceState } from "../../editor/source/useSourceState";
import { createUntitledDocument } from "../flows/documentFlows";
import { DISCARD_CHANGES_PROMPT, type DocumentOperationFlag } from "../flows/flowTypes";
import type { AppUx } from "../prompts/promptTypes";
import { useWorkspaceServices } from "../services/WorkspaceServicesProvider";
import { documentFlowServices } from "../services/workspaceServices";
import { createTabLayer } from "./tabLayer";
import { documentTabPort, editorScrollPort, editorTabPort } from "./tabPorts";

/** What the workspace's tabs are made with, besides the services made at start-up. */
export interface WorkspaceTabsOptions {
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
  const { flag, ux } = options;
  const services = useWorkspaceServices();
  const { session } = services;
  const { source } = session;

  const tabs = useMemo(
    () =>
      createTabLayer({
        editor: editorTabPort(session),
        source,
        scroll: editorScrollPort(),
        document: documentTabPort(services.store),
        flag,
        confirmDiscard: () => ux.confirm(DISCARD_CHANGES_PROMPT),
        requestSaveChanges: () => ux.requestSaveChanges(),
        saveWithNotifications: () => latest.current.saveWithNotifications(),
        createUntitledDocument: () => createUntitledDocument(documentFlowServices(services)),
        onActivated: () => latest.current.onActivated?.(),
      }),
    [services, session, flag, ux, source],
  );
  useEffect(() => tabs.followStore(), [tabs]);

  const modeSwitch = useMemo(
    () => createModeSwitch({ session, flag, isModalDialogOpen, notifyError: (request) => ux.notify.error(request) }),
    [session, flag, ux],
  );

  // The flows' reconcile: in source mode the store already holds the source text's Markdown.
  const reconcile = useMemo(() => sourceAwareReconcile(session), [session]);

  const tabState = useSyncExternalStore(tabs.subscribe, tabs.getState, tabs.getState);
  const sourceState = useSourceState(source);
  return { source, sourceState, tabs, tabState, modeSwitch, reconcile };
}
