// The live objects of the workspace, made once at start-up and handed down: the document store
// and the host bridge.
import type { BridgeTransport } from "../../host/bridge";
import { createHostBridge, type HostBridge } from "../../host/hostBridge";
import { documentStore, type DocumentStore } from "../documentStore";

/** The workspace's live objects. */
export interface WorkspaceServices {
  readonly store: DocumentStore;
  readonly host: HostBridge;
}

/** What the workspace's live objects are made from. */
export interface WorkspaceServicesOptions {
  /** Carries the host's commands: the native host's transport, or a test host. */
  transport: BridgeTransport;
}

/** Makes the workspace's live objects. */
export function createWorkspaceServices({ transport }: WorkspaceServicesOptions): WorkspaceServices {
  return { store: documentStore, host: createHostBridge(transport) };
}
