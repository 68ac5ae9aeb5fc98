import { describe, expect, it } from "vitest";
import { windowTitle } from "./windowTitle";

describe("the window title", () => {
  it.each([
    [{ hasActiveDocument: false, currentFilePath: null, isDirty: false }, "vellux v2.7.13"],
    [{ hasActiveDocument: true, currentFilePath: null, isDirty: false }, "Untitled - vellux v2.7.13"],
    [{ hasActiveDocument: true, currentFilePath: null, isDirty: true }, "*Untitled - vellux v2.7.13"],
    [{ hasActiveDocument: true, currentFilePath: "/home/u/report.md", isDirty: false }, "report.md - vellux v2.7.13"],
    [{ hasActiveDocument: true, currentFilePath: "C:\\docs\\notes.md", isDirty: true }, "*notes.md - vellux v2.7.13"],
  ])("%o reads %s", (inputs, title) => {
    expect(windowTitle(inputs, "2.7.13")).toBe(title);
  });

  it("ends in the version the build was given", () => {
    const title = windowTitle({ hasActiveDocument: true, currentFilePath: "/a.md", isDirty: false });
    expect(title).toMatch(/^a\.md - vellux v\d+\.\d+\.\d+$/);
  });
});
