// Script-running schemes never become links; every other destination does, relative paths to other
// documents included.
const BLOCKED_SCHEMES = new Set(["javascript", "vbscript", "data"]);

/** Whether a link destination may become a link: script-running schemes never do. */
export function isSafeLinkHref(href: string): boolean {
  // Browsers ignore control characters and white space inside a scheme; so does this check.
  // eslint-disable-next-line no-control-regex -- the characters browsers drop from a scheme
  const compact = href.replace(/[\u0000-\u0020\u007f-\u00a0\u1680\u180e\u2000-\u2029\u205f\u3000\ufeff]/g, "");
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(compact);
  return scheme === null || !BLOCKED_SCHEMES.has(scheme[1].toLowerCase());
}
