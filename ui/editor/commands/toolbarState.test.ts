import { AllSelection } from "@tiptap/pm/state";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createCommandEditor, type CommandEditor } from "../../testing/commandEditor";
import { readToolbarState, type ToolbarState } from "./toolbarState";

let t: CommandEditor;
beforeAll(() => {
  t = createCommandEditor();
});
afterAll(() => t.destroy());

describe("toolbar state", () => {
  it.each<[string, string, Partial<ToolbarState>]>([
    ["caret in bold", "**bo‸ld**", { bold: true, italic: false }],
    ["selection all bold, across blocks", "**⟦a**\n\n***b⟧***", { bold: true, italic: false }],
    ["selection partly bold", "**⟦a** b⟧", { bold: false }],
    ["selection all italic", "*⟦a b⟧*", { italic: true, bold: false }],
    ["level-2 heading", "## H‸", { headingLevel: 2, headingButtonTitle: "Heading: H2 → H3" }],
    ["bullet list", "- a‸", { bulletList: true, orderedList: false, taskList: false }],
    ["ordered list in a bullet list", "- a\n  1. b‸", { bulletList: true, orderedList: true }],
    ["task list", "- [ ] a‸", { taskList: true, bulletList: false }],
    ["selection leaving the list", "- ⟦a\n\nb⟧", { bulletList: false }],
    ["code block", "```ts\nx‸\n```", { codeBlock: true, codeBlockLanguage: "typescript" }],
    ["paragraph", "x‸", { codeBlock: false, codeBlockLanguage: null, headingLevel: null, table: false, link: false }],
    ["table", "| a‸ |\n| - |", { table: true }],
    ["link", "[a‸b](https://x.example)", { link: true }],
  ])("%s", async (_name, markdown, expected) => {
    await t.open(markdown);
    expect(readToolbarState(t.editor.state)).toMatchObject(expected);
  });

  it("decides bold after Ctrl+A from the first text without it", async () => {
    const blocks = Array.from({ length: 2000 }, (_, index) => `**b${index}**`);
    await t.open(blocks.join("\n\n") + "\n\nplain");
    t.editor.view.dispatch(t.editor.state.tr.setSelection(new AllSelection(t.editor.state.doc)));
    // The plain text lies past the look's budget: what was seen decides.
    expect(readToolbarState(t.editor.state).bold).toBe(true);
    await t.open("plain\n\n" + blocks.join("\n\n"));
    t.editor.view.dispatch(t.editor.state.tr.setSelection(new AllSelection(t.editor.state.doc)));
    expect(readToolbarState(t.editor.state).bold).toBe(false);
  });
});
