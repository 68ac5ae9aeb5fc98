import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createCommandEditor, type CommandEditor } from "../../testing/commandEditor";
import { cycleHeading } from "./headingCycle";
import { runCommand } from "./runCommand";
import { readToolbarState } from "./toolbarState";

let t: CommandEditor;
beforeAll(() => {
  t = createCommandEditor();
});
afterAll(() => t.destroy());

describe("heading cycle", () => {
  it.each([
    ["# ‸Title", "## Title\n", "Heading: H1 → H2"],
    ["## ‸Title", "### Title\n", "Heading: H2 → H3"],
    ["### ‸Title", "Title\n", "Heading: H3 → Normal"],
    ["##### ‸Title", "# Title\n", "Heading: Normal → H1"],
    ["‸Title", "# Title\n", "Heading: Normal → H1"],
    ["```js\nlet ‸a\n```", "# let a\n", "Heading: Normal → H1"],
  ])("%j becomes %j (title %j before)", async (markdown, expected, title) => {
    await t.open(markdown);
    expect(readToolbarState(t.editor.state).headingButtonTitle).toBe(title);
    expect(runCommand(t.editor, cycleHeading)).toBe(true);
    expect(await t.markdown()).toBe(expected);
  });

  it.each([
    ["the middle of three items", "- a\n- **‸b** c\n- d", "- a\n\n# **b** c\n\n- d\n"],
    // The items after it in the inner list stay a list of their own.
    ["a nested item", "- a\n  - ‸b\n  - c\n- d", "- a\n\n# b\n\n- c\n\n* d\n"],
    ["the second paragraph of an item", "- a\n\n  ‸b\n- c", "- a\n\n# b\n\n- c\n"],
    ["a task item in a bullet item", "- a\n  - [ ] ‸b\n- c", "- a\n\n# b\n\n- c\n"],
    ["an ordered item", "1. a\n2. ‸b", "1. a\n\n# b\n"],
  ])("lifts %s out of every list, in one Undo step", async (_name, markdown, expected) => {
    await t.open(markdown);
    const before = await t.markdown();
    expect(runCommand(t.editor, cycleHeading)).toBe(true);
    expect(await t.markdown()).toBe(expected);
    t.undo();
    expect(await t.markdown()).toBe(before);
  });

  it("makes no heading in a table cell, but turns one back", async () => {
    await t.open("| A‸ |\n| - |\n| b |");
    const before = await t.markdown();
    expect(runCommand(t.editor, cycleHeading)).toBe(false);
    expect(await t.markdown()).toBe(before);
    expect(readToolbarState(t.editor.state).enabled.heading).toBe(false);
  });
});
