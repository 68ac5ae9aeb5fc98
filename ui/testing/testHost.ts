// A test fixture, never imported by product code: an in-memory stand-in for the vellux host. It
// answers the host's commands from a small file system (files with bytes and modification times,
// folders), answers the native dialogs from a script, can fail or hold any command, and emits host
// events (drag-and-drop, close requests, menu activations) to the page's listeners.
import { createListenerSet, type ListenerSet } from "../common/listenerSet";
import type { ArgumentRecord, BridgeTransport } from "../host/bridge";

export interface TestHostCall {
  readonly command: string;
  readonly args: ArgumentRecord;
}

type DialogAnswer = string | null;
type Failure = string | ((args: ArgumentRecord) => string | undefined);

interface StoredFile {
  bytes: Uint8Array;
  modifiedMs: number | null;
}

const NOT_FOUND = "No such file or directory (os error 2)";
const IS_A_DIRECTORY = "Is a directory (os error 21)";
const NOT_A_DIRECTORY = "Not a directory (os error 20)";

const encoder = new TextEncoder();

function parentOf(path: string): string {
  const trimmed = path.replace(/\/+$/, "");
  const cut = trimmed.lastIndexOf("/");
  return cut <= 0 ? "/" : trimmed.slice(0, cut);
}

function stringArg(args: ArgumentRecord, key: string): string {
  const value = args[key];
  if (typeof value !== "string") throw `invalid args \`${key}\` for command: expected a string`;
  return value;
}

export interface TestHostOptions {
  /** Files to start with: path → text (or raw bytes). Their folders are created too. */
  files?: Record<string, string | Uint8Array>;
  launchArgs?: string[];
  /** The modification time given to the first write; every later write adds 1000 ms. */
  firstModifiedMs?: number;
}

export class TestHost implements BridgeTransport {
  readonly calls: TestHostCall[] = [];
  readonly titles: string[] = [];
  destroyed = false;
  private readonly files = new Map<string, StoredFile>();
  private readonly folders = new Set<string>(["/"]);
  private readonly listeners = new Map<string, ListenerSet<[unknown]>>();
  private readonly openAnswers: DialogAnswer[] = [];
  private readonly saveAnswers: DialogAnswer[] = [];
  private readonly failures = new Map<string, Failure>();
  private readonly recoveryCopies = new Map<string, string>();
  private readonly holds = new Map<string, Promise<void>[]>();
  private launchArgs: string[];
  private clock: number;

  constructor(options: TestHostOptions = {}) {
    this.launchArgs = options.launchArgs ?? [];
    this.clock = options.firstModifiedMs ?? 1_700_000_000_000;
    for (const [path, content] of Object.entries(options.files ?? {})) this.writeFile(path, content);
  }

  // ---- arranging the world -------------------------------------------------------------------

  /** Writes a file as another program would: new bytes and a new modification time. */
  writeFile(path: string, content: string | Uint8Array, modifiedMs?: number | null): void {
    this.addFolder(parentOf(path));
    this.files.set(path, {
      bytes: typeof content === "string" ? encoder.encode(content) : content,
      modifiedMs: modifiedMs === undefined ? this.tick() : modifiedMs,
    });
  }

  addFolder(path: string): void {
    for (let folder = path; !this.folders.has(folder); folder = parentOf(folder)) this.folders.add(folder);
  }

  removeFile(path: string): void {
    this.files.delete(path);
  }

  /** The file's text as stored (undecodable bytes shown as U+FFFD), or undefined when absent. */
  readFile(path: string): string | undefined {
    const file = this.files.get(path);
    return file ? new TextDecoder("utf-8", { ignoreBOM: true }).decode(file.bytes) : undefined;
  }

  /** The file's bytes as stored, or undefined when absent. */
  readBytes(path: string): Uint8Array | undefined {
    return this.files.get(path)?.bytes;
  }

  modifiedMs(path: string): number | null | undefined {
    return this.files.get(path)?.modifiedMs;
  }

  setLaunchArgs(args: string[]): void {
    this.launchArgs = args;
  }

  /** The file's metadata names a recovery copy, as after an interrupted in-place save. */
  setRecoveryCopy(path: string, recoveryPath: string): void {
    this.recoveryCopies.set(path, recoveryPath);
  }

  /** The next open-file dialogs answer these paths in order (null: the user cancelled). */
  answerOpenDialog(...answers: DialogAnswer[]): void {
    this.openAnswers.push(...answers);
  }

  /** The next save-path dialogs answer these paths in order (null: the user cancelled). */
  answerSaveDialog(...answers: DialogAnswer[]): void {
    this.saveAnswers.push(...answers);
  }

  /** Every call of the command fails with this error string (or when the function answers one). */
  fail(command: string, failure: Failure): void {
    this.failures.set(command, failure);
  }

  clearFailure(command: string): void {
    this.failures.delete(command);
  }

  /** The next call of the command waits until the returned function is called. */
  hold(command: string): () => void {
    let release = () => undefined as void;
    const gate = new Promise<void>((resolve) => {
      release = resolve;
    });
    const queue = this.holds.get(command) ?? [];
    queue.push(gate);
    this.holds.set(command, queue);
    return release;
  }

  /** Sends a host event to the page's listeners, as the window would. */
  emit(event: string, payload: unknown): void {
    this.listeners.get(event)?.notify(payload);
  }

  callsOf(command: string): TestHostCall[] {
    return this.calls.filter((call) => call.command === command);
  }

  // ---- the transport -------------------------------------------------------------------------

  async invoke(command: string, args: ArgumentRecord): Promise<unknown> {
    this.calls.push({ command, args });
    const gate = this.holds.get(command)?.shift();
    if (gate) await gate;
    else await Promise.resolve();
    const failure = this.failures.get(command);
    const error = typeof failure === "function" ? failure(args) : failure;
    if (error !== undefined) throw error;
    return this.run(command, args);
  }

  listen(event: string, handler: (payload: unknown) => void): () => void {
    const set = this.listeners.get(event) ?? createListenerSet<[unknown]>();
    this.listeners.set(event, set);
    return set.subscribe(handler);
  }

  /** Answers one request the way the host's bridge does: a value or an error string. */
  async answer(
    command: string,
    args: ArgumentRecord,
  ): Promise<{ ok: true; value: unknown } | { ok: false; error: string }> {
    try {
      return { ok: true, value: (await this.invoke(command, args)) ?? null };
    } catch (error) {
      return { ok: false, error: typeof error === "string" ? error : String(error) };
    }
  }

  private tick(): number {
    const value = this.clock;
    this.clock += 1000;
    return value;
  }

  private run(command: string, args: ArgumentRecord): unknown {
    switch (command) {
      case "read_text_file": {
        const path = stringArg(args, "path");
        if (this.folders.has(path)) throw IS_A_DIRECTORY;
        const file = this.files.get(path);
        if (!file) throw NOT_FOUND;
        try {
          return new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(file.bytes);
        } catch {
          throw "stream did not contain valid UTF-8";
        }
      }
      case "save_text_file": {
        const path = stringArg(args, "path");
        const content = stringArg(args, "content");
        if (this.folders.has(path)) throw IS_A_DIRECTORY;
        const parent = parentOf(path);
        if (!this.folders.has(parent)) throw this.files.has(parent) ? NOT_A_DIRECTORY : NOT_FOUND;
        this.files.set(path, { bytes: encoder.encode(content), modifiedMs: this.tick() });
        return null;
      }
      case "get_file_metadata": {
        const path = stringArg(args, "path");
        if (this.folders.has(path)) return { isDirectory: true, modifiedMs: 1_600_000_000_000 };
        const file = this.files.get(path);
        if (!file) throw NOT_FOUND;
        const recoveryPath = this.recoveryCopies.get(path);
        return {
          isDirectory: false,
          modifiedMs: file.modifiedMs,
          ...(recoveryPath === undefined ? {} : { recoveryPath }),
        };
      }
      case "get_launch_args":
        return [...this.launchArgs];
      case "open_file_dialog":
        return this.openAnswers.shift() ?? null;
      case "choose_save_file_path":
        return this.saveAnswers.shift() ?? null;
      case "window|set_title":
        this.titles.push(stringArg(args, "title"));
        return null;
      case "window|destroy":
        this.destroyed = true;
        return null;
      case "window|listen_close_requests":
      case "window|toggle_maximize":
      case "menu|set_application_menu":
        return null;
      default:
        throw `Command ${command} not allowed by ACL`;
    }
  }
}
