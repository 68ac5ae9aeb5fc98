// The document the workspace opens at start-up (the file named on the command line, else the last one
// opened when the settings say so) is read and converted while the workspace draws itself for the
// first time, instead of after: the worker converts while the page draws (a 10 MB file shows about
// 0.1 s sooner on two cores). The load that opens it takes what was begun; everything else about
// opening it stays the same.
import { normalizePath } from "../../common/samePath";
import type { FileMetadata, HostCommands } from "../../host/commands";
import type { EditorConversion } from "../../editor/conversion";
import type { Conversions } from "../../editor/conversion/conversions";
import type { AppState } from "../appState/appState";
import { splitByteOrderMark } from "./byteOrderMark";

/** The command line's document: its first argument that is not an option. */
export function launchDocumentArgument(args: readonly string[]): string | undefined {
  return args.find((arg) => !arg.startsWith("-"));
}

/** A file's load as begun: its time asked for before its text, and the text converted once read. */
export interface BegunLoad {
  readonly metadata: Promise<FileMetadata>;
  readonly read: Promise<ReturnType<typeof splitByteOrderMark>>;
  /** The conversion of the text; `onProgress` hears of it from now on, the share reached so far first. */
  converted(onProgress: (share: number) => void): Promise<EditorConversion>;
}

/** The start-up document's load, begun before the workspace asks for it. */
export interface EarlyLoads {
  /** The host's launch arguments, asked for once. */
  readonly launchArgs: () => Promise<string[]>;
  /** The load begun for this path (in its normal form), handed out once; null when none was begun for it. */
  take(path: string): Promise<BegunLoad | null>;
}

interface BeginServices {
  readonly host: Pick<HostCommands, "getFileMetadata" | "readTextFile" | "getLaunchArgs">;
  readonly conversions: Pick<Conversions, "markdownToEditor">;
}

function beginLoad({ host, conversions }: BeginServices, path: string): BegunLoad {
  const metadata = host.getFileMetadata(path);
  const read = host.readTextFile(path).then(splitByteOrderMark);
  let listener: ((share: number) => void) | null = null;
  let reached: number | null = null;
  const conversion = read.then(({ text }) =>
    conversions.markdownToEditor(text, (share) => {
      reached = share;
      listener?.(share);
    }),
  );
  // Failures are taken where the load awaits them.
  for (const promise of [metadata, read, conversion]) promise.catch(() => undefined);
  return {
    metadata,
    read,
    converted(onProgress) {
      listener = onProgress;
      if (reached !== null) onProgress(reached);
      return conversion;
    },
  };
}

/**
 * Asks for the launch arguments at once and begins loading the document start-up will open: the one
 * named on the command line, else the last one opened if it is to be opened again.
 */
export function beginEarlyLoads(services: BeginServices, appState: AppState): EarlyLoads {
  const args = services.host.getLaunchArgs();
  args.catch(() => undefined);
  let begun: Promise<{ path: string; load: BegunLoad } | null> | null = args
    .catch(() => [] as string[])
    .then((list) => {
      const named = launchDocumentArgument(list);
      const last = appState.settings.reopenLastFileOnStartup ? appState.lastOpenedFilePath : null;
      const path = named ?? last;
      return path === null ? null : { path: normalizePath(path), load: beginLoad(services, normalizePath(path)) };
    });
  return {
    launchArgs: () => args,
    async take(path) {
      const early = await begun;
      if (begun === null || early === null || early.path !== path) return null;
      // Let go once handed out: the load holds the document's whole conversion until its opening ends.
      begun = null;
      return early.load;
    },
  };
}
