// The page's side of the command bridge. Inside the vellux host a relay script (running in an
// isolated script world, so no other frame or origin can reach the host) listens for request
// events on the document and answers with response events. Everything crosses as JSON text.

import { createListenerSet, type ListenerSet } from "../common/listenerSet";
import { toWellFormedText } from "./wellFormedText";

/** The document event that carries a request to the host's relay. */
export const REQUEST_EVENT = "vellux-bridge-request";
/** The document event that carries the relay's answer to a request. */
export const RESPONSE_EVENT = "vellux-bridge-response";
/** The document event that carries a host event (menu, close request, drag-and-drop). */
export const HOST_EVENT = "vellux-host-event";

/** Set by the host on the page's global object before any page script runs. */
export const HOST_MARKER = "__VELLUX_HOST__";

/** The arguments of one command, named as the host expects them. */
export type ArgumentRecord = Record<string, unknown>;

/** What carries a command to whoever answers it: the real host, or a test host in tests. */
export interface BridgeTransport {
  invoke(command: string, args: ArgumentRecord): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

interface HostAnswer {
  id: number;
  ok: boolean;
  value?: unknown;
  error?: string;
}

interface HostEventMessage {
  event: string;
  payload: unknown;
}

/** Whether the page runs inside the vellux host (the host marks the page before its scripts run). */
export function runsInsideHost(): boolean {
  return typeof window !== "undefined" && (window as unknown as Record<string, unknown>)[HOST_MARKER] === true;
}

function parseJson(text: unknown): unknown {
  if (typeof text !== "string") return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** How long the page waits for the host's answer to a command, in ms; null: as long as it takes. */
export type AnswerTimeLimit = (command: string) => number | null;

/** The commands that show a native dialog: the user may keep it open as long as they like. */
export const DIALOG_COMMANDS: ReadonlySet<string> = new Set([
  "open_file_dialog",
  "choose_save_file_path",
  "save_html_file_dialog",
  "save_pdf_file_dialog",
  "open_folder_dialog",
]);

/**
 * The limit for every other command: far beyond any sound file operation (a large file on a slow
 * or network disk), yet a lost answer cannot hold the document operation forever.
 */
export const COMMAND_TIME_LIMIT_MS = 60_000;

/** No limit for the dialog commands, a minute for the rest. */
export const defaultAnswerTimeLimit: AnswerTimeLimit = (command) =>
  DIALOG_COMMANDS.has(command) ? null : COMMAND_TIME_LIMIT_MS;

/** The error a command fails with when the host has not answered within its limit. */
export function noAnswerMessage(command: string, limitMs: number): string {
  return `The command ${command} got no answer from the vellux host within ${Math.round(limitMs / 1000)} seconds.`;
}

// Every string goes out well-formed, so the host can always read the request.
const wellFormedStrings = (_key: string, value: unknown) =>
  typeof value === "string" ? toWellFormedText(value) : value;

interface Waiting {
  resolve(value: unknown): void;
  reject(error: string): void;
}

/** The transport to the native host: document events to and from the relay. */
export function createHostTransport(
  doc: Document = document,
  timeLimit: AnswerTimeLimit = defaultAnswerTimeLimit,
): BridgeTransport {
  let nextId = 1;
  const pending = new Map<number, Waiting>();
  const listeners = new Map<string, ListenerSet<[unknown]>>();

  doc.addEventListener(RESPONSE_EVENT, (event) => {
    const answer = parseJson((event as CustomEvent<unknown>).detail) as HostAnswer | undefined;
    if (!answer || typeof answer.id !== "number") return;
    const waiting = pending.get(answer.id);
    if (!waiting) return;
    pending.delete(answer.id);
    if (answer.ok) waiting.resolve(answer.value ?? null);
    else waiting.reject(typeof answer.error === "string" ? answer.error : "Unknown error.");
  });

  doc.addEventListener(HOST_EVENT, (event) => {
    const message = parseJson((event as CustomEvent<unknown>).detail) as HostEventMessage | undefined;
    if (!message || typeof message.event !== "string") return;
    listeners.get(message.event)?.notify(message.payload);
  });

  return {
    invoke(command, args) {
      const id = nextId++;
      return new Promise<unknown>((resolve, reject) => {
        const limitMs = timeLimit(command);
        const timer =
          limitMs === null
            ? undefined
            : setTimeout(() => {
                // A late answer finds nobody waiting and is dropped.
                pending.delete(id);
                reject(noAnswerMessage(command, limitMs));
              }, limitMs);
        const settle =
          <T>(finish: (value: T) => void) =>
          (value: T) => {
            clearTimeout(timer);
            finish(value);
          };
        pending.set(id, { resolve: settle(resolve), reject: settle(reject) });
        try {
          const detail = JSON.stringify({ id, cmd: command, args }, wellFormedStrings);
          doc.dispatchEvent(new CustomEvent(REQUEST_EVENT, { detail }));
        } catch (failure) {
          // Arguments that cannot be written as JSON (a cycle, a BigInt) never reach the host.
          pending.delete(id);
          clearTimeout(timer);
          reject(
            `The command ${command} could not be sent: ${failure instanceof Error ? failure.message : String(failure)}`,
          );
        }
      });
    },
    listen(event, handler) {
      let set = listeners.get(event);
      if (!set) {
        set = createListenerSet<[unknown]>();
        listeners.set(event, set);
      }
      return set.subscribe(handler);
    },
  };
}

/** Outside the host (a plain browser) every command fails with one clear sentence. */
export function createAbsentTransport(): BridgeTransport {
  return {
    invoke: (command) => Promise.reject(`The command ${command} needs the vellux desktop host.`),
    listen: () => () => undefined,
  };
}

/** The page's transport, chosen once at start-up: the native host when the page runs inside it. */
export function createPageTransport(): BridgeTransport {
  return runsInsideHost() ? createHostTransport() : createAbsentTransport();
}

/** Sends one command; resolves with its JSON result or rejects with the host's error string. */
export function invokeCommand<T>(transport: BridgeTransport, command: string, args: ArgumentRecord = {}): Promise<T> {
  return transport.invoke(command, args) as Promise<T>;
}
