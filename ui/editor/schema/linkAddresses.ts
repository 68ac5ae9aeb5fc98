// Which addresses links and images may carry. One file, so that what a document may hold and what the
// link and image prompts accept are read the same way: the scheme is found as a browser finds it.

/** The message an address field shows when it is left empty. */
export const EMPTY_FIELD_MESSAGE = "This field cannot be empty.";

/** Why a link address is refused. */
export const REFUSED_LINK_MESSAGE =
  "Only web (http, https), mail (mailto), phone (tel) and in-document (#) links or file paths can be inserted.";

/** Why an image address is refused. */
export const REFUSED_IMAGE_MESSAGE =
  "Only web (http, https) images, embedded images (data:image/) or file paths can be inserted.";

// Script-running schemes never become links, wherever the link comes from.
const BLOCKED_SCHEMES = new Set(["javascript", "vbscript", "data"]);
// What the link prompt lets a user insert; files may hold other schemes (ftp, file, …), which stay.
const INSERTABLE_LINK_SCHEMES = new Set(["http", "https", "mailto", "tel"]);
const INSERTABLE_IMAGE_SCHEMES = new Set(["http", "https"]);

/**
 * The scheme of an address in lower case, or null when it has none. Browsers ignore control characters
 * and white space inside a scheme, so they are dropped before looking.
 */
export function addressScheme(address: string): string | null {
  // eslint-disable-next-line no-control-regex -- the characters browsers drop from a scheme
  const compact = address.replace(/[\u0000-\u0020\u007f-\u00a0\u1680\u180e\u2000-\u2029\u205f\u3000\ufeff]/g, "");
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(compact);
  return scheme === null ? null : scheme[1].toLowerCase();
}

/** Whether a document may hold a link to this address (files and pastes included). */
export function isSafeLinkHref(href: string): boolean {
  const scheme = addressScheme(href);
  return scheme === null || !BLOCKED_SCHEMES.has(scheme);
}

/** The outcome of normalising an address typed into a prompt. */
export type AddressAnswer = { ok: true; address: string } | { ok: false; message: string };

// Paths and in-document targets are kept as typed: "#part", "/notes/a.md", "./a.md", "../a.md",
// "C:\notes\a.md", "\\server\share".
const PATH_OR_ANCHOR = /^(?:#|\/|\\|\.{1,2}[\\/]|[a-z]:[\\/])/i;

function normalizeAddress(input: string, allowed: (scheme: string, address: string) => boolean, refused: string) {
  const address = input.trim();
  if (address === "") return { ok: false, message: EMPTY_FIELD_MESSAGE } as const;
  if (PATH_OR_ANCHOR.test(address)) return { ok: true, address } as const;
  const scheme = addressScheme(address);
  if (scheme !== null && allowed(scheme, address)) return { ok: true, address } as const;
  // A host with a port ("localhost:8080/a") reads as a scheme but is a web address without one.
  const hostWithPort = scheme !== null && !BLOCKED_SCHEMES.has(scheme) && /^[^:/?#]+:\d+(?:[/?#]|$)/.test(address);
  if (scheme === null || hostWithPort) return { ok: true, address: `https://${address}` } as const;
  return { ok: false, message: refused } as const;
}

/**
 * A link address as typed, trimmed and made usable: web, mail and phone addresses, "#" targets and
 * paths stay as they are, an address without a scheme gets "https://" in front, other schemes are refused.
 */
export function normalizeLinkAddress(input: string): AddressAnswer {
  return normalizeAddress(input, (scheme) => INSERTABLE_LINK_SCHEMES.has(scheme), REFUSED_LINK_MESSAGE);
}

/** An image address as typed, normalised like a link's; web addresses, embedded images and paths only. */
export function normalizeImageAddress(input: string): AddressAnswer {
  return normalizeAddress(
    input,
    (scheme, address) => INSERTABLE_IMAGE_SCHEMES.has(scheme) || /^data:image\//i.test(address),
    REFUSED_IMAGE_MESSAGE,
  );
}

/** The empty-field check of the prompts: the message when the trimmed value is empty, else null. */
export function checkNotEmpty(value: string): string | null {
  return value.trim() === "" ? EMPTY_FIELD_MESSAGE : null;
}

/** The link prompt's check: the message to show for an answer that cannot be inserted, else null. */
export function checkLinkAddress(value: string): string | null {
  const answer = normalizeLinkAddress(value);
  return answer.ok ? null : answer.message;
}

/** The image prompt's check: the message to show for an answer that cannot be inserted, else null. */
export function checkImageAddress(value: string): string | null {
  const answer = normalizeImageAddress(value);
  return answer.ok ? null : answer.message;
}
