import { Link } from "@tiptap/extension-link";

// Script-running schemes never become links; every other destination does, relative paths to other
// documents included.
const BLOCKED_SCHEMES = new Set(["javascript", "vbscript", "data"]);

export function isSafeLinkHref(href: string): boolean {
  // Browsers ignore control characters and white space inside a scheme; so does this check.
  // eslint-disable-next-line no-control-regex -- the characters browsers drop from a scheme
  const compact = href.replace(/[\u0000-\u0020\u007f-\u00a0\u1680\u180e\u2000-\u2029\u205f\u3000\ufeff]/g, "");
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(compact);
  return scheme === null || !BLOCKED_SCHEMES.has(scheme[1].toLowerCase());
}

// Links carry exactly href, target and rel. Nothing turns typed or pasted text into links, and a
// click never navigates the page.
export const link = Link.extend({
  addAttributes() {
    return {
      // Read as written: the default reading would turn a destination like "3" or "true" into a
      // number or a boolean, which the link cannot be written back from.
      href: { default: null, parseHTML: (element) => element.getAttribute("href") },
      // Whatever a file or a paste says, links open outside and pass nothing on.
      target: { default: "_blank", parseHTML: () => "_blank" },
      rel: { default: "noopener noreferrer nofollow", parseHTML: () => "noopener noreferrer nofollow" },
    };
  },
  addPasteRules() {
    return [];
  },
}).configure({
  openOnClick: false,
  autolink: false,
  linkOnPaste: false,
  isAllowedUri: (href) => isSafeLinkHref(href),
});
