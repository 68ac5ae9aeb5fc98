import { describe, expect, it } from "vitest";
import { baseName, isDroppableDocument, isValidEntryName, parentFolder } from "./documentPaths";

describe("baseName", () => {
  it.each([
    ["C:\\docs\\a.md", "a.md"],
    ["/home/u/notes.md", "notes.md"],
    ["C:/mixed\\sep/b.txt", "b.txt"],
    ["C:\\", ""],
    ["/home/u/", ""],
    ["/home/u/back\\slash.md", "back\\slash.md"],
    ["/home/u\\v/w.md", "w.md"],
    ["\\\\srv\\share\\c.md", "c.md"],
    ["plain.md", "plain.md"],
    ["", ""],
  ])("%j → %j", (path, expected) => {
    expect(baseName(path)).toBe(expected);
  });
});

describe("parentFolder", () => {
  it.each([
    ["C:\\docs\\a.md", "C:\\docs"],
    ["C:\\a.md", "C:\\"],
    ["C:\\", "C:\\"],
    ["C:", "C:\\"],
    ["C:/a.md", "C:/"],
    ["C:\\docs\\sub\\", "C:\\docs"],
    ["//srv/share/a.md", "//srv/share"],
    ["//srv/share", "//srv/share"],
    ["//srv", "//srv"],
    ["\\\\srv\\share\\a.md", "\\\\srv\\share"],
    ["\\\\srv\\share", "\\\\srv\\share"],
    ["/home/u/a.md", "/home/u"],
    ["/home/u/back\\slash.md", "/home/u"],
    ["/home/u\\v/w.md", "/home/u\\v"],
    ["/a.md", "/"],
    ["/", "/"],
    ["", "/"],
    ["a.md", "a.md"],
    ["docs/a.md", "docs"],
  ])("%j → %j", (path, expected) => {
    expect(parentFolder(path)).toBe(expected);
  });
});

describe("isValidEntryName", () => {
  it.each([
    ["", false],
    ["  ", false],
    ["a<b.md", false],
    ["a>b", false],
    ["a:b", false],
    ['a"b', false],
    ["a/b", false],
    ["a\\b", false],
    ["a|b", false],
    ["a?b", false],
    ["a*b", false],
    ["tab\there", false],
    ["bell\u0007", false],
    ["ends.", false],
    ["ends ", false],
    ["COM1", false],
    ["lpt9.txt", false],
    ["Nul.tar.gz", false],
    ["con", false],
    ["console", true],
    ["notes.md", true],
    ["com10", true],
    [" leading space.md", true],
    ["Ünïcode – ok.md", true],
  ])("%j → %s", (name, valid) => {
    expect(isValidEntryName(name)).toBe(valid);
  });
});

describe("isDroppableDocument", () => {
  it.each([
    ["/tmp/NOTES.MD", true],
    ["/tmp/a.markdown", true],
    ["/tmp/a.txt", true],
    ["/tmp/image.png", false],
    ["/tmp/md", false],
    ["/tmp/a.md.bak", false],
  ])("%j → %s", (path, accepted) => {
    expect(isDroppableDocument(path)).toBe(accepted);
  });
});
