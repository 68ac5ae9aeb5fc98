import { Link } from "@tiptap/extension-link";
import { isSafeLinkHref } from "./safeLinkHref";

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
