// The live objects of the workspace, made once at start-up and handed down: the document store,
// the host bridge, the editor session and the start-up document's load.
import type { ConversionRunner } from "../../editor/conversion/conversionProtocol";
import { createEditorSession, type EditorSession } from "../../editor/editorSession";
import type { BridgeTransport } from "../../host/bridge";
import { createHostBridge, type HostBridge } from "../../host/hostBridge";
import { loadAppState } from "../appState/appState";
import { createDocumentStore, type DocumentStore } from "../documentStore";
import { beginEarlyLoads, type EarlyLoads } from "../flows/earlyLoad";
import type { DocumentFlowServices } from "../flows/flowTypes";

/** The workspace's live objects. */
export interface WorkspaceServices {
  readonly store: DocumentStore;
  readonly host: HostBridge;
  readonly session: EditorSession;
  /** The start-up document's load, when it was begun with the services. */
  readonly earlyLoads?: EarlyLoads;
}

/** What the workspace's live objects are made from. */
export interface WorkspaceServicesOptions {
  /** Carries the host's commands: the native host's transport, or a test host. */
  transport: BridgeTransport;
  /** The time stamps of loads and saves; the system clock when not given. */
  clock?: () => Date;
  /** Where the text pipelines run; the page's conversion worker when not given. */
  runner?: ConversionRunner;
  /** Begins loading the document start-up will open at once (the page does; tests start up on their own). */
  beginStartupLoad?: boolean;
}

/** Makes the workspace's live objects. */
export function createWorkspaceServices({
  transport,
  clock,
  runner,
  beginStartupLoad = false,
}: WorkspaceServicesOptions): WorkspaceServices {
  const store = createDocumentStore({ clock });
  const host = createHostBridge(transport);
  const session = createEditorSession({ store, runner });
  if (!beginStartupLoad) return { store, host, session };
  return {
    store,
    host,
    session,
    earlyLoads: beginEarlyLoads({ host, conversions: session.conversions }, loadAppState()),
  };
}

/** The live objects as the document flows use them. */
export function documentFlowServices({ store, host, session, earlyLoads }: WorkspaceServices): DocumentFlowServices {
  return { store, host, conversions: session.conversions, earlyLoads };
}
