// Character classes as JavaScript's regular expressions read them without the "u" flag: one UTF-16
// code unit at a time, and \w ASCII only. The hand scanners must agree with the patterns they replace.

/** Whether a code unit ends a line for "." and the "m" flag's ^ and $: \n, \r, U+2028 and U+2029. */
export function isLineTerminator(code: number): boolean {
  return code === 0x0a || code === 0x0d || code === 0x2028 || code === 0x2029;
}

/** Whether a code unit is matched by \s: line terminators and every Unicode space separator, tab, VT, FF, BOM. */
export function isRegExpSpace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  if (code < 0xa0) return false;
  return (
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/** Whether (?=\s*:) holds at `at`: a colon follows, perhaps after white space. */
export function colonFollows(text: string, at: number): boolean {
  let end = at;
  while (isRegExpSpace(text.charCodeAt(end))) end += 1;
  return text.charCodeAt(end) === 0x3a;
}
