import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createCommandEditor, type CommandEditor } from "../../testing/commandEditor";
import { insertImage } from "./insertImage";
import { insertLink, linkPromptInitialValue, removeLink } from "./linkCommands";
import { runCommand } from "./runCommand";
import { readToolbarState } from "./toolbarState";

let t: CommandEditor;
beforeAll(() => {
  t = createCommandEditor();
});
afterAll(() => t.destroy());

const selectedText = () => t.editor.state.doc.textBetween(t.editor.state.selection.from, t.editor.state.selection.to);

describe("insert link", () => {
  it("inserts the address itself as linked, selected text at the caret", async () => {
    await t.open("see ‸ here");
    expect(runCommand(t.editor, insertLink(" example.com/a "))).toBe(true);
    expect(selectedText()).toBe("https://example.com/a");
    expect(readToolbarState(t.editor.state).link).toBe(true);
    expect(await t.markdown()).toBe("see <https://example.com/a> here\n");
  });

  it("links the selection, widened over a link it starts in, and offers that link's address", async () => {
    await t.open("[some ⟦linked](https://old.example) text⟧ after");
    expect(linkPromptInitialValue(t.editor.state)).toBe("https://old.example");
    expect(runCommand(t.editor, insertLink("#part"))).toBe(true);
    expect(await t.markdown()).toBe("[some linked text](#part) after\n");
  });

  it("starts the prompt with https:// away from links", async () => {
    await t.open("plain‸");
    expect(linkPromptInitialValue(t.editor.state)).toBe("https://");
  });

  it.each([" ", "javascript:alert(1)", "data:text/html,x"])("inserts nothing for %j", async (address) => {
    await t.open("a ⟦word⟧");
    const before = await t.markdown();
    expect(runCommand(t.editor, insertLink(address))).toBe(false);
    expect(await t.markdown()).toBe(before);
  });

  it("removes the whole link at the caret, and nothing where there is none", async () => {
    await t.open("[a li‸nk](https://example.com) b");
    expect(readToolbarState(t.editor.state).link).toBe(true);
    expect(runCommand(t.editor, removeLink)).toBe(true);
    expect(await t.markdown()).toBe("a link b\n");
    expect(runCommand(t.editor, removeLink)).toBe(false);
  });
});

describe("insert image", () => {
  it.each([
    ["with alt text", "  A cat  ", "![A cat](https://example.com/cat.png)"],
    ["skipped alt text", null, "![](https://example.com/cat.png)"],
    ["empty alt text", "  ", "![](https://example.com/cat.png)"],
  ])("inserts an image %s", async (_name, alt, image) => {
    await t.open("see ‸");
    expect(runCommand(t.editor, insertImage("example.com/cat.png", alt))).toBe(true);
    expect(await t.markdown()).toBe(`see ${image}\n`);
    const node = t.editor.state.doc.firstChild!.lastChild!;
    expect(node.attrs.alt).toBe(alt?.trim() || null);
  });

  it.each([
    ["a refused address", "see ‸", "javascript:alert(1)"],
    ["a code block", "```js\nx‸\n```", "https://example.com/a.png"],
  ])("inserts nothing for %s", async (_name, markdown, address) => {
    await t.open(markdown);
    const before = await t.markdown();
    expect(runCommand(t.editor, insertImage(address, null))).toBe(false);
    expect(await t.markdown()).toBe(before);
  });
});
