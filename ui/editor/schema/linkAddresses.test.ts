import { describe, expect, it } from "vitest";
import {
  checkImageAddress,
  checkLinkAddress,
  checkNotEmpty,
  EMPTY_FIELD_MESSAGE,
  isSafeLinkHref,
  normalizeImageAddress,
  normalizeLinkAddress,
  REFUSED_IMAGE_MESSAGE,
  REFUSED_LINK_MESSAGE,
} from "./linkAddresses";

describe("link addresses", () => {
  it.each([
    ["  example.com/docs?a=1  ", "https://example.com/docs?a=1"],
    ["localhost:8080/a", "https://localhost:8080/a"],
    ["https://example.com", "https://example.com"],
    ["HTTP://example.com", "HTTP://example.com"],
    ["mailto:ada@example.com", "mailto:ada@example.com"],
    ["tel:+420123456", "tel:+420123456"],
    ["#notes", "#notes"],
    ["/notes/a.md", "/notes/a.md"],
    ["./a.md", "./a.md"],
    ["../up/a.md", "../up/a.md"],
    ["C:\\notes\\a.md", "C:\\notes\\a.md"],
  ])("%j is inserted as %j", (typed, address) => {
    expect(normalizeLinkAddress(typed)).toEqual({ ok: true, address });
    expect(checkLinkAddress(typed)).toBeNull();
    // Whatever the prompt lets through, the document holds as a link.
    expect(isSafeLinkHref(address)).toBe(true);
  });

  it.each([
    "javascript:alert(1)",
    " JavaScript:alert(1)",
    "java\tscript:alert(1)",
    "vbscript:x",
    "data:text/html,x",
    "ftp://host/x",
    "file:///etc/passwd",
  ])("%j is refused with a sentence", (typed) => {
    expect(normalizeLinkAddress(typed)).toEqual({ ok: false, message: REFUSED_LINK_MESSAGE });
    expect(checkLinkAddress(typed)).toBe(REFUSED_LINK_MESSAGE);
  });

  it.each(["javascript:alert(1)", "\u0001java\nscript:x", "VBScript:x", "data:text/html,x"])(
    "the document never holds a link to %j",
    (href) => expect(isSafeLinkHref(href)).toBe(false),
  );

  it("keeps the schemes files may hold that the prompt does not offer", () => {
    expect(isSafeLinkHref("ftp://host/x")).toBe(true);
  });

  it.each(["", "   "])("an empty answer %j is the empty-field message", (typed) => {
    expect(checkNotEmpty(typed)).toBe(EMPTY_FIELD_MESSAGE);
    expect(checkLinkAddress(typed)).toBe(EMPTY_FIELD_MESSAGE);
    expect(checkImageAddress(typed)).toBe(EMPTY_FIELD_MESSAGE);
  });
});

describe("image addresses", () => {
  it.each([
    ["example.com/a.png", "https://example.com/a.png"],
    ["http://example.com/a.png", "http://example.com/a.png"],
    ["data:image/png;base64,iVBORw0KGgo=", "data:image/png;base64,iVBORw0KGgo="],
    ["images/a.png", "https://images/a.png"],
    ["./images/a.png", "./images/a.png"],
  ])("%j is inserted as %j", (typed, address) => {
    expect(normalizeImageAddress(typed)).toEqual({ ok: true, address });
  });

  it.each(["javascript:alert(1)", "data:text/html,<b>x</b>", "mailto:a@b.c", "file:///a.png"])(
    "%j is refused",
    (typed) => {
      expect(checkImageAddress(typed)).toBe(REFUSED_IMAGE_MESSAGE);
    },
  );
});
