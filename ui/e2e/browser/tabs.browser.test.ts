// Tabs, source mode and the workspace keys in the built page, with a scripted host.
import { describe, expect, it } from "vitest";
import { hostedPages, type HostedPage } from "./browserHarness";

const start = hostedPages();

const editorSelector = ".editor-content .ProseMirror";
const files = { "/home/u/a.md": "alpha\n", "/home/u/b.md": "bravo\n", "/home/u/c.md": "charlie\n" };

async function openWithKeys(hosted: HostedPage, path: string) {
  hosted.host.answerOpenDialog(path);
  const tabs = await hosted.page.locator(".document-tab").count();
  await hosted.page.keyboard.press("Control+o");
  await expect.poll(() => hosted.page.locator(".document-tab").count()).toBe(tabs + 1);
  // The tab shows as soon as the file is being opened; the file is open once its progress is gone.
  await expect.poll(() => hosted.page.getByRole("progressbar").count()).toBe(0);
}

/** The strip as text: each tab's name, "*" when Modified, "!" when active. */
const strip = (hosted: HostedPage) =>
  hosted.page.locator(".document-tab").evaluateAll((tabs) =>
    tabs.map((tab) => {
      const name = tab.querySelector(".document-tab-name")?.textContent ?? "";
      const dirty = tab.querySelector(".document-tab-dirty") ? "*" : "";
      return `${name}${dirty}${tab.classList.contains("active") ? "!" : ""}`;
    }),
  );

async function threeTabs(): Promise<HostedPage> {
  const hosted = await start({ files });
  await hosted.page.locator(".empty-state-panel").waitFor();
  for (const name of ["a", "b", "c"]) await openWithKeys(hosted, `/home/u/${name}.md`);
  return hosted;
}

describe("the tab strip", () => {
  it("shows one tab per document with its markup, and follows Ctrl+Tab, Ctrl+Shift+Tab and the arrow keys", async () => {
    const hosted = await threeTabs();
    const { page } = hosted;
    await expect.poll(() => strip(hosted)).toEqual(["a.md", "b.md", "c.md!"]);
    const list = page.getByRole("tablist", { name: "Open documents" });
    expect(await list.getAttribute("class")).toBe("document-tabs");
    const active = page.locator(".document-tab.active button[role=tab]");
    expect(await active.getAttribute("title")).toBe("/home/u/c.md");
    expect(await active.getAttribute("aria-selected")).toBe("true");
    expect(await page.getByRole("button", { name: "Close c.md" }).getAttribute("title")).toBe("Close c.md");

    await page.keyboard.press("Control+Tab");
    await expect.poll(() => strip(hosted)).toEqual(["a.md!", "b.md", "c.md"]);
    await expect.poll(() => page.locator(editorSelector).textContent()).toBe("alpha");
    await page.keyboard.press("Control+Shift+Tab");
    await expect.poll(() => strip(hosted)).toEqual(["a.md", "b.md", "c.md!"]);

    await page.locator('.document-tab.active [role="tab"]').focus();
    await page.keyboard.press("ArrowRight");
    await expect.poll(() => strip(hosted)).toEqual(["a.md!", "b.md", "c.md"]);
    await page.keyboard.press("ArrowLeft");
    await expect.poll(() => strip(hosted)).toEqual(["a.md", "b.md", "c.md!"]);
    const focusedTab = await page.evaluate(() => document.activeElement?.getAttribute("data-document-tab"));
    expect(focusedTab).toBe(await page.locator(".document-tab.active [role=tab]").getAttribute("data-document-tab"));
    await expect.poll(() => page.locator(editorSelector).textContent()).toBe("charlie");
  });

  it("keeps each tab's edits and shows the Modified dot and the window title", async () => {
    const hosted = await threeTabs();
    const { page, host } = hosted;
    await page.locator(editorSelector).click();
    await page.keyboard.press("End");
    await page.keyboard.type("!");
    await expect.poll(() => strip(hosted)).toEqual(["a.md", "b.md", "c.md*!"]);
    await expect.poll(() => host.titles.at(-1)).toBe(`*c.md - vellux v${__VELLUX_VERSION__}`);
    expect(await page.locator(".document-tab-dirty").getAttribute("aria-label")).toBe("Unsaved changes");
    await page.getByRole("tab", { name: "a.md" }).click();
    await expect.poll(() => host.titles.at(-1)).toBe(`a.md - vellux v${__VELLUX_VERSION__}`);
    await page.getByRole("tab", { name: /c\.md/ }).click();
    await expect.poll(() => page.locator(editorSelector).textContent()).toBe("charlie!");
    await page.keyboard.press("Control+z");
    await expect.poll(() => strip(hosted)).toEqual(["a.md", "b.md", "c.md!"]);
  });

  it("Ctrl+W closes the active tab, asking first when it is Modified", async () => {
    const hosted = await threeTabs();
    const { page, host } = hosted;
    await page.keyboard.press("Control+w");
    await expect.poll(() => strip(hosted)).toEqual(["a.md", "b.md!"]);

    await page.locator(editorSelector).click();
    await page.keyboard.type("x");
    await expect.poll(() => strip(hosted)).toEqual(["a.md", "b.md*!"]);
    const question = page.getByRole("dialog", { name: "Save changes before switching files?" });
    await page.keyboard.press("Control+w");
    await question.waitFor();
    await question.getByRole("button", { name: "Cancel" }).click();
    await expect.poll(() => strip(hosted)).toEqual(["a.md", "b.md*!"]);

    await page.keyboard.press("Control+w");
    await question.getByRole("button", { name: "Discard" }).click();
    await expect.poll(() => strip(hosted)).toEqual(["a.md!"]);
    expect(host.readFile("/home/u/b.md")).toBe("bravo\n");

    await page.keyboard.press("Control+w");
    await page.locator(".empty-state-panel").waitFor();
    expect(await page.locator(".document-tabs").count()).toBe(0);
    await expect.poll(() => host.titles.at(-1)).toBe(`vellux v${__VELLUX_VERSION__}`);
  });
});

describe("source mode keys", () => {
  async function sourceMode(): Promise<HostedPage> {
    const hosted = await start({ files });
    await hosted.page.locator(".empty-state-panel").waitFor();
    await openWithKeys(hosted, "/home/u/a.md");
    await hosted.emit("menu", { id: "view-source" });
    await hosted.page.getByRole("textbox", { name: "Markdown source" }).waitFor();
    return hosted;
  }

  const sourceText = (hosted: HostedPage) => hosted.page.getByRole("textbox", { name: "Markdown source" }).inputValue();

  it("undoes and redoes source edits with Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z", async () => {
    const hosted = await sourceMode();
    const { page } = hosted;
    const area = page.getByRole("textbox", { name: "Markdown source" });
    expect(await area.inputValue()).toBe("alpha\n");
    await area.press("End");
    await page.keyboard.type("123");
    await expect.poll(() => sourceText(hosted)).toBe("alpha123\n");
    await page.keyboard.press("Control+z");
    await expect.poll(() => sourceText(hosted)).toBe("alpha12\n");
    await page.keyboard.press("Control+z");
    await expect.poll(() => sourceText(hosted)).toBe("alpha1\n");
    await page.keyboard.press("Control+y");
    await expect.poll(() => sourceText(hosted)).toBe("alpha12\n");
    await page.keyboard.press("Control+Shift+Z");
    await expect.poll(() => sourceText(hosted)).toBe("alpha123\n");
    await expect.poll(() => strip(hosted)).toEqual(["a.md*!"]);
  });

  it("leaves Ctrl+Z in an input field to that field", async () => {
    const hosted = await sourceMode();
    const { page } = hosted;
    const area = page.getByRole("textbox", { name: "Markdown source" });
    await area.press("End");
    await page.keyboard.type("Z");
    // A single-line field of the page, as the find bar has.
    await page.evaluate(() => {
      const field = document.createElement("input");
      field.id = "probe-field";
      document.querySelector(".app-shell")!.prepend(field);
    });
    const field = page.locator("#probe-field");
    await field.click();
    await page.keyboard.type("ab");
    await page.keyboard.press("Control+z");
    await expect.poll(() => field.inputValue()).not.toBe("ab");
    expect(await sourceText(hosted)).toBe("alphaZ\n");
  });

  it("moves along the strip with the arrow keys in source mode, the focus staying on the strip", async () => {
    const hosted = await sourceMode();
    const { page } = hosted;
    await openWithKeys(hosted, "/home/u/b.md");
    await openWithKeys(hosted, "/home/u/c.md");
    const focused = () =>
      page.evaluate(() => {
        const element = document.activeElement;
        return element?.getAttribute("data-document-tab") !== null
          ? `tab ${element?.textContent}`
          : (element?.getAttribute("aria-label") ?? element?.tagName);
      });
    await page.locator('.document-tab.active [role="tab"]').focus();
    for (const [key, expected, text] of [
      ["ArrowLeft", "b.md", "bravo\n"],
      ["ArrowLeft", "a.md", "alpha\n"],
      ["ArrowLeft", "c.md", "charlie\n"],
      ["ArrowRight", "a.md", "alpha\n"],
    ]) {
      await page.keyboard.press(key);
      await expect.poll(() => sourceText(hosted)).toBe(text);
      expect(await focused()).toBe(`tab ${expected}`);
    }
    // A click shows the document for typing.
    await page.getByRole("tab", { name: "b.md" }).click();
    await expect.poll(() => focused()).toBe("Markdown source");
  });

  it("keeps a tab's source mode and text across a switch, and opens a new file in source mode", async () => {
    const hosted = await sourceMode();
    const { page } = hosted;
    await page.getByRole("textbox", { name: "Markdown source" }).press("End");
    await page.keyboard.type(" typed");
    await openWithKeys(hosted, "/home/u/b.md");
    await expect.poll(() => sourceText(hosted)).toBe("bravo\n");
    await page.keyboard.press("Control+Tab");
    await expect.poll(() => sourceText(hosted)).toBe("alpha typed\n");
    await hosted.emit("menu", { id: "view-source" });
    await page.locator(editorSelector).waitFor();
    await expect.poll(() => page.locator(editorSelector).textContent()).toBe("alpha typed");
    expect(await page.getByRole("textbox", { name: "Markdown source" }).count()).toBe(0);
  });
});
