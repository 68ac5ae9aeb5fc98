import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createCommandEditor, type CommandEditor } from "../../testing/commandEditor";
import { setCodeBlockLanguage, toggleCodeBlock } from "./codeBlockCommands";
import { toggleBulletList, toggleOrderedList } from "./listToggles";
import { runCommand } from "./runCommand";
import { readToolbarState } from "./toolbarState";

let t: CommandEditor;
beforeAll(() => {
  t = createCommandEditor();
});
afterAll(() => t.destroy());

describe("list toggles", () => {
  it.each([
    ["wraps in a bullet list", "‸a", toggleBulletList, "- a\n"],
    ["unwraps a bullet list", "- ‸a", toggleBulletList, "a\n"],
    ["wraps in an ordered list", "‸a", toggleOrderedList, "1. a\n"],
    ["changes a bullet list to an ordered one", "- ‸a\n- b", toggleOrderedList, "1. a\n\n2. b\n"],
  ])("%s", async (_name, markdown, toggle, expected) => {
    await t.open(markdown);
    expect(toggle(t.editor)).toBe(true);
    expect(await t.markdown()).toBe(expected);
  });

  it("makes no list in a table cell", async () => {
    await t.open("| a‸ |\n| - |");
    const before = await t.markdown();
    expect(toggleBulletList(t.editor)).toBe(false);
    expect(toggleOrderedList(t.editor)).toBe(false);
    expect(await t.markdown()).toBe(before);
    expect(readToolbarState(t.editor.state).enabled).toMatchObject({ bulletList: false, orderedList: false });
  });
});

describe("code block", () => {
  it("makes a plaintext code block and turns it back, line feeds becoming hard breaks", async () => {
    t.openParagraphs("one↵tw‸o");
    expect(runCommand(t.editor, toggleCodeBlock)).toBe(true);
    expect(await t.markdown()).toBe("```plaintext\none\ntwo\n```\n");
    expect(readToolbarState(t.editor.state).codeBlockLanguage).toBe("plaintext");
    expect(runCommand(t.editor, toggleCodeBlock)).toBe(true);
    expect(await t.markdown()).toBe("one\\\ntwo\n");
  });

  it.each([
    ["JS", "javascript"],
    [" yml ", "yaml"],
    ["cobol", "plaintext"],
  ])("sets the language %j as %j", async (name, language) => {
    await t.open("```bash\nls‸\n```");
    expect(runCommand(t.editor, setCodeBlockLanguage(name))).toBe(true);
    expect(readToolbarState(t.editor.state).codeBlockLanguage).toBe(language);
    expect(await t.markdown()).toBe(`\`\`\`${language}\nls\n\`\`\`\n`);
  });

  it("sets no language outside a code block, and makes no code block in a table cell", async () => {
    await t.open("‸a");
    expect(runCommand(t.editor, setCodeBlockLanguage("json"))).toBe(false);
    await t.open("| a‸ |\n| - |");
    const before = await t.markdown();
    expect(runCommand(t.editor, toggleCodeBlock)).toBe(false);
    expect(await t.markdown()).toBe(before);
  });
});
