// The live objects of the workspace, made once at start-up and handed down: the document store,
// the host bridge and the editor session.
import type { ConversionRunner } from "../../editor/conversion/conversionProtocol";
import { createEditorSession, type EditorSession } from "../../editor/editorSession";
import type { BridgeTransport } from "../../host/bridge";
import { createHostBridge, type HostBridge } from "../../host/hostBridge";
import { createDocumentStore, type DocumentStore } from "../documentStore";
import type { DocumentFlowServices } from "../flows/flowTypes";

/** The workspace's live objects. */
export interface WorkspaceServices {
  readonly store: DocumentStore;
  readonly host: HostBridge;
  readonly session: EditorSession;
}

/** What the workspace's live objects are made from. */
export interface WorkspaceServicesOptions {
  /** Carries the host's commands: the native host's transport, or a test host. */
  transport: BridgeTransport;
  /** The time stamps of loads and saves; the system clock when not given. */
  clock?: () => Date;
  /** Where the text pipelines run; the page's conversion worker when not given. */
  runner?: ConversionRunner;
}

/** Makes the workspace's live objects. */
export function createWorkspaceServices({ transport, clock, runner }: WorkspaceServicesOptions): WorkspaceServices {
  const store = createDocumentStore({ clock });
  return { store, host: createHostBridge(transport), session: createEditorSession({ store, runner }) };
}

/** The live objects as the document flows use them. */
export function documentFlowServices({ store, host, session }: WorkspaceServices): DocumentFlowServices {
  return { store, host, conversions: session.conversions };
}
