import { describe, expect, it } from "vitest";
import { windowTitle } from "./windowTitle";

describe("the window title", () => {
  it.each([
    [{ hasActiveDocument: false, currentFilePath: null, isDirty: false }, "vellux v1.4.0"],
    [{ hasActiveDocument: true, currentFilePath: null, isDirty: false }, "Untitled - vellux v1.4.0"],
    [{ hasActiveDocument: true, currentFilePath: null, isDirty: true }, "*Untitled - vellux v1.4.0"],
    [{ hasActiveDocument: true, currentFilePath: "/home/u/report.md", isDirty: false }, "report.md - vellux v1.4.0"],
    [{ hasActiveDocument: true, currentFilePath: "C:\\docs\\notes.md", isDirty: true }, "*notes.md - vellux v1.4.0"],
  ])("%o reads %s", (inputs, title) => {
    expect(windowTitle(inputs)).toBe(title);
  });
});
