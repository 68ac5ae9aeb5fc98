// The toolbar in Chromium with real layout: what overflows into the "More editor tools" panel at each
// width, the panel's keyboard behaviour, and formatting and insert commands through the buttons and
// their prompts, checked in the saved bytes.
import { describe, expect, it } from "vitest";
import { hostedPages, type HostedPage } from "./browserHarness";

const start = hostedPages();
const editorSelector = ".editor-content .ProseMirror";
const toolbar = (hosted: HostedPage) => hosted.page.getByRole("toolbar", { name: "Editor toolbar" });
const tool = (hosted: HostedPage, name: string) => toolbar(hosted).getByRole("button", { name, exact: true });

async function open(markdown: string): Promise<HostedPage> {
  const hosted = await start({ files: { "/home/u/notes.md": markdown } });
  hosted.host.answerOpenDialog("/home/u/notes.md");
  await hosted.page.getByRole("button", { name: "Open", exact: true }).click();
  await hosted.page.locator(editorSelector).waitFor();
  return hosted;
}

/** Selects from the start of the first `from` in the editor's text to the end of the first `to` after it. */
async function selectText(hosted: HostedPage, from: string, to = from) {
  await hosted.page.evaluate(
    ([first, last]) => {
      const root = document.querySelector(".ProseMirror") as HTMLElement;
      const texts: Text[] = [];
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) texts.push(node as Text);
      const whole = texts.map((t) => t.data).join("");
      // A start belongs to the text it begins, an end to the text it ends.
      const place = (offset: number, end: boolean): [Text, number] => {
        let seen = 0;
        for (const text of texts) {
          if (end ? offset <= seen + text.data.length : offset < seen + text.data.length) return [text, offset - seen];
          seen += text.data.length;
        }
        throw new Error(`no text at ${offset}`);
      };
      const startAt = whole.indexOf(first);
      const endAt = whole.indexOf(last, startAt) + last.length;
      const editor = (root as unknown as { editor: import("@tiptap/core").Editor }).editor;
      const at = (offset: number, end: boolean) => editor.view.posAtDOM(...place(offset, end));
      editor
        .chain()
        .focus()
        .setTextSelection({ from: at(startAt, false), to: at(endAt, true) })
        .run();
    },
    [from, to],
  );
}

async function answerPrompt(hosted: HostedPage, value: string, button: string) {
  const dialog = hosted.page.getByRole("dialog");
  await dialog.locator("input").fill(value);
  await dialog.getByRole("button", { name: button, exact: true }).click();
}

/** Saves with the toolbar's Save button and answers the file's new text. */
async function saved(hosted: HostedPage, before: string): Promise<string> {
  await tool(hosted, "Save file (Ctrl/Cmd+S)").click();
  await expect.poll(() => hosted.host.readFile("/home/u/notes.md")).not.toBe(before);
  return (await hosted.host.readFile("/home/u/notes.md")) ?? "";
}

describe("the toolbar", () => {
  it("moves the tools that do not fit into the panel and back, and the panel works from the keyboard", async () => {
    const hosted = await open("Text\n");
    const { page } = hosted;
    const overflowButton = tool(hosted, "More editor tools");
    const rowNames = () =>
      toolbar(hosted)
        .locator(":scope > .toolbar-group")
        .evaluateAll((groups) => groups.map((g) => g.getAttribute("aria-label")));

    await page.setViewportSize({ width: 1700, height: 800 });
    await expect.poll(() => overflowButton.count()).toBe(0);
    expect(await rowNames()).toEqual(["File actions", "History", "Formatting", "Insert", "View", "Editor zoom"]);

    await page.setViewportSize({ width: 640, height: 800 });
    await expect.poll(() => overflowButton.count()).toBe(1);
    const row = await rowNames();
    expect(row[0]).toBe("File actions");
    expect(row).not.toContain("Editor zoom");
    // The row never ends with a divider.
    expect(
      await toolbar(hosted)
        .locator(":scope > *:not(.toolbar-measure)")
        .evaluateAll((items) => items.at(-2)?.className),
    ).not.toBe("toolbar-divider");

    await overflowButton.click();
    const panel = page.getByRole("dialog", { name: "More editor tools" });
    await panel.waitFor();
    expect(await panel.getByRole("combobox", { name: "Editor zoom" }).count()).toBe(1);
    expect(await panel.locator(".toolbar-divider").count()).toBe(0);
    // The focus is on the panel's first enabled control; Escape closes it and returns to the button.
    expect(await page.evaluate(() => document.activeElement?.closest(".toolbar-overflow-panel") !== null)).toBe(true);
    await page.keyboard.press("Escape");
    await expect.poll(() => panel.count()).toBe(0);
    expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("More editor tools");

    // A choice in the panel acts and closes it.
    await page.keyboard.press("Enter");
    await panel.getByRole("combobox", { name: "Editor zoom" }).selectOption("150");
    await expect.poll(() => panel.count()).toBe(0);
    expect(await page.locator(".editor-zoom").evaluate((e) => getComputedStyle(e).zoom)).toBe("1.5");

    // Widening closes the open panel once nothing overflows.
    await overflowButton.click();
    await panel.waitFor();
    await page.setViewportSize({ width: 1700, height: 800 });
    await expect.poll(() => panel.count()).toBe(0);
    await expect.poll(() => overflowButton.count()).toBe(0);
  });

  it("reaches every control with Tab, and Enter and Space press them", async () => {
    const hosted = await open("Text\n");
    const { page } = hosted;
    await page.setViewportSize({ width: 1700, height: 800 });
    await tool(hosted, "Toggle file browser").focus();
    const names: string[] = [];
    for (let i = 0; i < 40; i += 1) {
      const name = await page.evaluate(() => {
        const active = document.activeElement;
        return active?.closest(".toolbar") ? (active.getAttribute("aria-label") ?? "") : null;
      });
      if (name === null) break;
      names.push(name);
      await page.keyboard.press("Tab");
    }
    for (const name of [
      "New document (Ctrl/Cmd+N)",
      "Recent files",
      "Bold (Ctrl+B)",
      "Toggle outline",
      "Editor zoom",
    ]) {
      expect(names).toContain(name);
    }
    // Disabled controls are skipped: nothing is selected, so Remove link is not reachable.
    expect(names).not.toContain("Remove link");
    await tool(hosted, "Toggle outline").focus();
    const outlineShown = () => page.locator(".outline-sidebar").count();
    const before = await outlineShown();
    await page.keyboard.press("Space");
    await expect.poll(outlineShown).not.toBe(before);
    await page.keyboard.press("Enter");
    await expect.poll(outlineShown).toBe(before);
  });

  it("formats and inserts through the buttons, one undo step each, and saves what the conversion defines", async () => {
    const original =
      "- first\n- second\n- third\n\nalpha\n\nbeta\n\ngamma\n\nlink here\n\n| x | y |\n\n| --- | :---: |\n\n| z |\n";
    const hosted = await open(original);
    const { page } = hosted;
    await page.setViewportSize({ width: 1700, height: 800 });

    // Heading in the middle item of a list: the list splits around a level-1 heading; Undo restores it.
    await selectText(hosted, "second");
    await tool(hosted, "Heading: Normal → H1").click();
    await expect.poll(() => page.locator(`${editorSelector} > h1`).textContent()).toBe("second");
    await tool(hosted, "Undo (Ctrl/Cmd+Z)").click();
    await expect.poll(() => page.locator(`${editorSelector} > h1`).count()).toBe(0);
    await selectText(hosted, "second");
    await tool(hosted, "Heading: Normal → H1").click();
    await expect.poll(() => tool(hosted, "Heading: H1 → H2").count()).toBe(1);

    // Three lines become a task list; bold through the button.
    await selectText(hosted, "alpha", "gamma");
    await tool(hosted, "Insert task list").click();
    await expect.poll(() => page.locator(`${editorSelector} ul[data-type="taskList"] > li`).count()).toBe(3);
    await selectText(hosted, "alpha");
    await tool(hosted, "Bold (Ctrl+B)").click();
    await expect.poll(() => tool(hosted, "Bold (Ctrl+B)").getAttribute("class")).toContain("active");

    // A link typed without a scheme gets https://; a script address is refused in the prompt.
    await selectText(hosted, "link");
    await tool(hosted, "Insert link").click();
    await answerPrompt(hosted, "javascript:alert(1)", "Apply link");
    await expect.poll(() => page.locator(".dialog-input-error").textContent()).toMatch(/^Only web/);
    await answerPrompt(hosted, "example.com/docs", "Apply link");
    await expect.poll(() => page.locator(`${editorSelector} a`).getAttribute("href")).toBe("https://example.com/docs");

    // Lines enclosed in pipes become a table: header x | y, the separator row dropped, body z and an empty cell.
    await selectText(hosted, "| x", "z |");
    await tool(hosted, "Insert table").click();
    await expect.poll(() => page.locator(`${editorSelector} table th`).allTextContents()).toEqual([" x ", " y "]);

    // An image with alt text.
    await selectText(hosted, "here");
    await tool(hosted, "Insert image from URL").click();
    await answerPrompt(hosted, "https://example.com/a.png", "Continue");
    await answerPrompt(hosted, "  A picture ", "Insert image");
    await expect
      .poll(() => page.locator(`${editorSelector} img:not(.ProseMirror-separator)`).getAttribute("alt"))
      .toBe("A picture");

    expect(await saved(hosted, original)).toBe(
      [
        "- first",
        "",
        "# second",
        "",
        "- third",
        "",
        // A list right after another list is written with "*" so the two stay apart.
        "* [ ] **alpha**",
        "",
        "* [ ] beta",
        "",
        "* [ ] gamma",
        "",
        "[link](https://example.com/docs) here![A picture](https://example.com/a.png)",
        "",
        "| x | y |",
        "| - | - |",
        "| z |   |",
        "",
      ].join("\n"),
    );
  });

  it("disables formatting in source mode, where Undo and Redo follow the source text", async () => {
    const hosted = await open("Text\n");
    const { page } = hosted;
    await page.setViewportSize({ width: 1700, height: 800 });
    await tool(hosted, "Toggle Markdown source").click();
    await expect.poll(() => tool(hosted, "Toggle Markdown source").getAttribute("aria-pressed")).toBe("true");
    for (const name of ["Bold (Ctrl+B)", "Insert link", "Insert table", "Code block"]) {
      expect(await tool(hosted, name).isDisabled()).toBe(true);
    }
    expect(await toolbar(hosted).locator(".toolbar-group .code-language-control select").isDisabled()).toBe(true);
    expect(await tool(hosted, "Undo (Ctrl/Cmd+Z)").isDisabled()).toBe(true);
    await page.locator("textarea").click();
    await page.keyboard.type("!");
    await expect.poll(() => tool(hosted, "Undo (Ctrl/Cmd+Z)").isDisabled()).toBe(false);
    await tool(hosted, "Undo (Ctrl/Cmd+Z)").click();
    await expect.poll(() => page.locator("textarea").inputValue()).toBe("Text\n");
    expect(await tool(hosted, "Redo (Ctrl/Cmd+Shift+Z)").isDisabled()).toBe(false);
  });
});
