// Everything the page asks of the host, as one object made from a transport at start-up.
import type { BridgeTransport } from "./bridge";
import { createHostCommands, type HostCommands } from "./commands";
import { createMenuOperations, type MenuOperations } from "./menu";
import { createWindowOperations, type WindowOperations } from "./window";

/** The host's commands, window and menu operations and events. */
export type HostBridge = HostCommands & WindowOperations & MenuOperations;

/** The host bridge over a transport: the native host's, or a test host. */
export function createHostBridge(transport: BridgeTransport): HostBridge {
  return {
    ...createHostCommands(transport),
    ...createWindowOperations(transport),
    ...createMenuOperations(transport),
  };
}
