// The outline sidebar in Chromium with real layout: a long document drawn in part, whose headings far
// below the view are reached from the outline; resizing that is remembered; source mode hiding it.
import { describe, expect, it } from "vitest";
import { hostedPages, type HostedPage } from "./browserHarness";

const start = hostedPages();

const editorSelector = ".editor-content .ProseMirror";
const BLOCKS = 3000;
const markdown =
  Array.from({ length: BLOCKS }, (_, i) =>
    i % 10 === 0 ? `## Section ${i}` : `Paragraph ${i} ${"word ".repeat(i % 40)}`.trim(),
  ).join("\n\n") + "\n";

async function openLong(options: Parameters<typeof start>[0] = {}): Promise<HostedPage> {
  const hosted = await start({ files: { "/home/u/long.md": markdown }, ...options });
  hosted.host.answerOpenDialog("/home/u/long.md");
  await hosted.page.getByRole("button", { name: "Open", exact: true }).click();
  await hosted.page.locator(`${editorSelector} h2`).first().waitFor();
  return hosted;
}

/** Where the heading with this text is, in the editor's scroll area, and whether the caret is in it. */
function headingState(hosted: HostedPage, text: string) {
  return hosted.page.evaluate(
    ([selector, wanted]) => {
      const root = document.querySelector(selector) as HTMLElement;
      const area = root.closest(".editor-wrapper") as HTMLElement;
      const heading = Array.from(root.querySelectorAll("h2")).find((h) => h.textContent === wanted);
      const caret = window.getSelection();
      const box = area.getBoundingClientRect();
      const rect = heading?.getBoundingClientRect();
      return {
        drawn: heading !== undefined,
        inView: rect !== undefined && rect.top >= box.top && rect.bottom <= box.bottom,
        caretInHeading: heading !== undefined && caret !== null && heading.contains(caret.anchorNode),
        caretOffset: caret?.anchorOffset ?? -1,
        editorFocused: document.activeElement === root,
      };
    },
    [editorSelector, text] as const,
  );
}

/** How many undrawn boxes show in the editor's scroll area. */
function undrawnInView(hosted: HostedPage) {
  return hosted.page.evaluate((selector) => {
    const root = document.querySelector(selector) as HTMLElement;
    const box = (root.closest(".editor-wrapper") as HTMLElement).getBoundingClientRect();
    return Array.from(root.querySelectorAll(":scope > .undrawn-block")).filter((block) => {
      const rect = block.getBoundingClientRect();
      return rect.height > 0 && rect.bottom > box.top && rect.top < box.bottom;
    }).length;
  }, editorSelector);
}

describe("the outline", () => {
  it("goes to a heading far below that is not drawn yet: drawn, scrolled into view, caret at its start", async () => {
    const hosted = await openLong();
    const { page } = hosted;
    const outline = page.getByRole("complementary", { name: "Document outline" });
    await outline.getByRole("button", { name: "Section 0", exact: true }).waitFor();
    // The list draws only the rows near its visible part: scroll it to the end first.
    expect(await outline.locator(".outline-item").count()).toBeLessThan(BLOCKS / 10);
    await outline.locator(".outline-list").evaluate((list) => {
      list.scrollTop = list.scrollHeight;
    });
    const target = outline.getByRole("button", { name: "Section 2950", exact: true });
    expect((await headingState(hosted, "Section 2950")).drawn).toBe(false);
    await target.click();
    await expect
      .poll(() => headingState(hosted, "Section 2950"))
      .toEqual({
        drawn: true,
        inView: true,
        caretInHeading: true,
        caretOffset: 0,
        editorFocused: true,
      });
    expect(await target.getAttribute("class")).toBe("outline-item active");
    // Once the drawn blocks have moved around it (nothing undrawn left in view), it is still in view.
    await expect.poll(() => undrawnInView(hosted)).toBe(0);
    expect((await headingState(hosted, "Section 2950")).inView).toBe(true);

    // And back up to one far above.
    await outline.locator(".outline-list").evaluate((list) => {
      list.scrollTop = 0;
    });
    await outline.getByRole("button", { name: "Section 20", exact: true }).click();
    await expect
      .poll(async () => {
        const state = await headingState(hosted, "Section 20");
        return state.inView && state.caretInHeading;
      })
      .toBe(true);
  });

  it("goes to a heading not drawn yet at 200 % zoom", async () => {
    const hosted = await openLong();
    const { page } = hosted;
    await page.setViewportSize({ width: 1700, height: 800 });
    await page.getByRole("combobox", { name: "Editor zoom" }).selectOption("200");
    await expect.poll(() => page.locator(".editor-zoom").evaluate((e) => getComputedStyle(e).zoom)).toBe("2");
    const outline = page.getByRole("complementary", { name: "Document outline" });
    await outline.locator(".outline-list").evaluate((list) => {
      list.scrollTop = list.scrollHeight / 2;
    });
    const target = outline.getByRole("button", { name: "Section 1500", exact: true });
    await target.click();
    await expect
      .poll(async () => {
        const state = await headingState(hosted, "Section 1500");
        return state.drawn && state.inView && state.caretInHeading;
      })
      .toBe(true);
    await expect.poll(() => undrawnInView(hosted)).toBe(0);
    expect((await headingState(hosted, "Section 1500")).inView).toBe(true);
  });

  it("is dragged wider and narrower within 150 and 600 pixels, and keeps its width after a restart", async () => {
    const hosted = await openLong();
    const { page } = hosted;
    const sidebar = page.locator("aside.outline-sidebar");
    const width = () => sidebar.evaluate((element) => element.getBoundingClientRect().width);
    expect(await width()).toBe(240);
    const handle = page.getByRole("separator", { name: "Resize sidebar" });
    const box = (await handle.boundingBox())!;
    const left = (await sidebar.boundingBox())!.x;
    await page.mouse.move(box.x + 2, box.y + 100);
    await page.mouse.down();
    await page.mouse.move(left + 2000, box.y + 100, { steps: 4 });
    expect(await width()).toBe(600);
    await page.mouse.move(left + 10, box.y + 300, { steps: 4 });
    expect(await width()).toBe(150);
    await page.mouse.move(left + 321, box.y + 300, { steps: 2 });
    await page.mouse.up();
    expect(await width()).toBe(321);
    await expect
      .poll(() => page.evaluate(() => JSON.parse(localStorage.getItem("vellux.appState.v1") ?? "{}").ui))
      .toEqual({ isOutlineVisible: true, outlineSidebarWidth: 321 });

    await hosted.reload();
    await page.getByRole("tab", { name: "long.md" }).waitFor();
    await page.locator("aside.outline-sidebar").waitFor();
    expect(await width()).toBe(321);
  });

  it("is hidden in source mode and shown again with the current headings after it", async () => {
    const hosted = await openLong();
    const { page } = hosted;
    const outline = page.getByRole("complementary", { name: "Document outline" });
    await outline.getByRole("button", { name: "Section 0", exact: true }).waitFor();
    await hosted.emit("menu", { id: "view-source" });
    const source = page.getByRole("textbox", { name: "Markdown source" });
    await source.waitFor();
    expect(await page.locator(".outline-sidebar").count()).toBe(0);
    await source.press("Control+Home");
    await source.press("End");
    await source.type(" renamed");
    await hosted.emit("menu", { id: "view-source" });
    await outline.getByRole("button", { name: "Section 0 renamed", exact: true }).waitFor();
    expect(await outline.getByRole("button", { name: "Section 10", exact: true }).count()).toBe(1);
  });

  it("is switched off and on from the View menu, and stays off after a restart", async () => {
    const hosted = await openLong();
    const { page } = hosted;
    await page.locator(".outline-sidebar").waitFor();
    await hosted.emit("menu", { id: "view-toggle-outline" });
    await expect.poll(() => page.locator(".outline-sidebar").count()).toBe(0);
    await hosted.reload();
    await page.getByRole("tab", { name: "long.md" }).waitFor();
    await page.locator(`${editorSelector} h2`).first().waitFor();
    expect(await page.locator(".outline-sidebar").count()).toBe(0);
    await hosted.emit("menu", { id: "view-toggle-outline" });
    await page.locator(".outline-sidebar").waitFor();
  });
});
