import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createCommandEditor, type CommandEditor } from "../../testing/commandEditor";
import { runCommand } from "./runCommand";
import { toggleTaskList } from "./taskListToggle";

let t: CommandEditor;
beforeAll(() => {
  t = createCommandEditor();
});
afterAll(() => t.destroy());

describe("task list", () => {
  it("makes one unchecked item per non-blank selected line, saved as a task list", () => {
    t.openParagraphs("⟦a", "", "  b ⟧");
    expect(runCommand(t.editor, toggleTaskList)).toBe(true);
    return expect(t.markdown()).resolves.toBe("- [ ] a\n\n- [ ] b\n");
  });

  it.each([
    ["a hard break", ["⟦one↵two⟧"]],
    ["a line feed", ["⟦one\ntwo⟧"]],
    ["three lines", ["⟦one", "two", "three⟧"]],
  ])("ends an item at %s", async (_name, paragraphs) => {
    t.openParagraphs(...paragraphs);
    runCommand(t.editor, toggleTaskList);
    const expected = paragraphs.join("\n").replace(/[⟦⟧]/g, "").split(/\n|↵/);
    expect(await t.markdown()).toBe(expected.map((line) => `- [ ] ${line}`).join("\n\n") + "\n");
  });

  it("keeps the text around a selection inside a paragraph, and drops its formatting", async () => {
    await t.open("keep ⟦**bold** x⟧ tail");
    runCommand(t.editor, toggleTaskList);
    expect(await t.markdown()).toBe("keep\n\n- [ ] bold x\n\ntail\n");
  });

  it("wraps the caret's block, and lifts the item out again", async () => {
    await t.open("first\n\nse‸cond");
    expect(runCommand(t.editor, toggleTaskList)).toBe(true);
    expect(await t.markdown()).toBe("first\n\n- [ ] second\n");
    expect(runCommand(t.editor, toggleTaskList)).toBe(true);
    expect(await t.markdown()).toBe("first\n\nsecond\n");
  });

  it("lifts the caret's item out of a task list of three", async () => {
    await t.open("- [x] a\n- [ ] b‸\n- [ ] c");
    runCommand(t.editor, toggleTaskList);
    expect(await t.markdown()).toBe("- [x] a\n\nb\n\n- [ ] c\n");
  });

  it("wraps the caret's block when the selection holds only blank lines", () => {
    t.openParagraphs("x", "⟦ ", " ⟧");
    expect(runCommand(t.editor, toggleTaskList)).toBe(true);
    expect(t.editor.state.doc.child(1).type.name).toBe("taskList");
  });

  it("makes no task list in a table cell", async () => {
    await t.open("| a‸ |\n| - |");
    const before = await t.markdown();
    expect(runCommand(t.editor, toggleTaskList)).toBe(false);
    expect(await t.markdown()).toBe(before);
  });
});
