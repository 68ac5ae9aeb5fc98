// How the front end tells whether two paths name one document. The host hands out absolute POSIX
// paths, but one file can still arrive written in several ways ("/a/./b.md", "/a//b.md",
// "/a/c/../b.md", "/a/b.md/"), so every comparison goes through one normal form. Letter case always
// counts: Linux file names are case-sensitive.

/** Whether a path is an absolute POSIX path, the only kind the page can bring to its normal form. */
export function isAbsolutePath(path: string): boolean {
  return path.startsWith("/");
}

/**
 * The normal form of an absolute POSIX path: no empty or "." segments, each ".." taking away the
 * segment before it (never going above the root), no trailing slash. Any other path (a relative
 * one has no folder to be resolved against in the page) is answered as it is.
 */
export function normalizePath(path: string): string {
  if (!isAbsolutePath(path)) return path;
  const segments: string[] = [];
  for (const segment of path.split("/")) {
    if (segment === "" || segment === ".") continue;
    if (segment === "..") segments.pop();
    else segments.push(segment);
  }
  return `/${segments.join("/")}`;
}

/** Whether two paths name the same document; no path is the same as nothing. */
export function samePath(a: string | null, b: string | null): boolean {
  if (a === null || b === null) return false;
  return a === b || normalizePath(a) === normalizePath(b);
}
