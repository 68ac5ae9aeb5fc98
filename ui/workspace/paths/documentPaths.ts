// Pure functions on document paths. Both "/" and "\" separate components of a Windows path,
// because the host reports Windows paths on Windows and POSIX paths elsewhere; in a POSIX path (one
// starting with "/") a back-slash is an ordinary character of a file name.

const isPosixPath = (path: string) => path.startsWith("/");

// The path with "/" as its only separator.
const slashedPath = (path: string) => (isPosixPath(path) ? path : path.replaceAll("\\", "/"));

/**
 * Everything after the last separator; the whole string when there is none ("C:\" gives ""). A
 * POSIX path has only "/" as its separator.
 */
export function baseName(path: string): string {
  const cut = slashedPath(path).lastIndexOf("/");
  return cut < 0 ? path : path.slice(cut + 1);
}

const BARE_DRIVE = /^[A-Za-z]:$/;

/**
 * The folder that holds a path. Drive roots and network share roots are their own parents; the
 * result keeps the path's separator style (back-slash when the path has one).
 */
export function parentFolder(path: string): string {
  const separator = !isPosixPath(path) && path.includes("\\") ? "\\" : "/";
  const withSeparator = (text: string) => text.replaceAll("/", separator);
  const slashed = slashedPath(path).replace(/\/+$/, "");

  if (slashed === "") return "/";
  // A bare drive is a Windows form: without any "/" in the input its root is written with "\".
  if (BARE_DRIVE.test(slashed)) return slashed + (path.includes("/") ? separator : "\\");
  if (slashed.startsWith("//") && slashed.slice(2).split("/").length <= 2) return withSeparator(slashed);

  const cut = slashed.lastIndexOf("/");
  if (cut < 0) return slashed;
  if (cut === 0) return "/";
  const parent = slashed.slice(0, cut);
  return withSeparator(BARE_DRIVE.test(parent) ? parent + "/" : parent);
}

// eslint-disable-next-line no-control-regex
const FORBIDDEN_CHARACTERS = /[<>:"/\\|?*\u0000-\u001f]/;
const RESERVED_DEVICE_NAME = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\..*)?$/is;

/** Whether a file or folder name is usable on every platform the editor runs on. */
export function isValidEntryName(name: string): boolean {
  if (name.trim() === "") return false;
  if (FORBIDDEN_CHARACTERS.test(name)) return false;
  if (name.endsWith(".") || name.endsWith(" ")) return false;
  return !RESERVED_DEVICE_NAME.test(name);
}

/** The accepted document extensions for files dropped on the window. */
export const DROPPABLE_EXTENSIONS = [".md", ".markdown", ".txt"] as const;

export function isDroppableDocument(path: string): boolean {
  const lower = path.toLowerCase();
  return DROPPABLE_EXTENSIONS.some((extension) => lower.endsWith(extension));
}

/** The name a document shows: the base name of its path, or "Untitled" without one. */
export function displayName(path: string | null): string {
  return path === null ? "Untitled" : baseName(path);
}
