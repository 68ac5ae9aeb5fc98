// Builds the record of callbacks every document flow receives from the workspace.
import type { AppState } from "../appState/appState";
import type { FlowContext } from "../flows/flowTypes";
import type { AppUx } from "../prompts/promptTypes";
import { documentFlowServices, type WorkspaceServices } from "../services/workspaceServices";
import type { TabLayer } from "../tabs/tabLayer";

/** The flow context over the workspace's live objects and its tab layer. */
export function buildFlowContext(
  services: WorkspaceServices,
  tabs: TabLayer,
  ux: Pick<AppUx, "notify" | "confirm">,
  onStateChanged: (state: AppState) => void,
  reconcile: (editorHtml: string) => Promise<string> = services.session.conversions.reconcileCanonicalFromEditorHtml,
): FlowContext {
  return {
    ...documentFlowServices(services),
    getEditorHtml: tabs.getEditorHtml,
    setEditorHtml: tabs.setEditorHtml,
    // In Markdown source mode the source-text rule keeps the store current and this entry only
    // answers the store's Markdown.
    reconcileCanonicalFromEditorHtml: reconcile,
    isSourceMode: () => services.session.source.getState().mode,
    confirmDiscardChanges: tabs.confirmDiscardChanges,
    notify: ux.notify,
    confirm: (request) => ux.confirm(request),
    onStateChanged,
    isPathOpen: tabs.isPathOpen,
    activateOpenPath: tabs.activateOpenPath,
    beginNewTab: tabs.beginNewTab,
    finishNewTab: tabs.finishNewTab,
    startLoading: tabs.startLoading,
    endLoading: tabs.endLoading,
    onPathChanged: tabs.onPathChanged,
    beforeDeletePath: tabs.beforeDeletePath,
    onDeletedPath: tabs.onDeletedPath,
  };
}
