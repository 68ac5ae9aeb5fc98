// The host reads requests as UTF-8 JSON. A lone UTF-16 surrogate (half of a pair, e.g. from a
// paste cut in the middle of an emoji) has no UTF-8 form, so the host could not read the request
// at all; it is sent as U+FFFD instead, which loses only that broken character.

const REPLACEMENT = "\uFFFD";

const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLowSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/** The text with every unpaired surrogate replaced by U+FFFD; well-formed text comes back as it is. */
export function toWellFormedText(text: string): string {
  let result: string[] | null = null;
  let copiedUpTo = 0;
  for (let index = 0; index < text.length; index += 1) {
    const code = text.charCodeAt(index);
    if (isHighSurrogate(code) && index + 1 < text.length && isLowSurrogate(text.charCodeAt(index + 1))) {
      index += 1;
      continue;
    }
    if (!isHighSurrogate(code) && !isLowSurrogate(code)) continue;
    result ??= [];
    result.push(text.slice(copiedUpTo, index), REPLACEMENT);
    copiedUpTo = index + 1;
  }
  if (result === null) return text;
  result.push(text.slice(copiedUpTo));
  return result.join("");
}
