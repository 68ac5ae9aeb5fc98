// A long document in Chromium with real layout: only the blocks near the view are drawn, scrolling
// draws what comes into view, and editing far from the start is drawn and saved.
import { describe, expect, it } from "vitest";
import { hostedPages, type HostedPage } from "./browserHarness";

const start = hostedPages();

const editorSelector = ".editor-content .ProseMirror";
const BLOCKS = 3000;
const markdown =
  Array.from({ length: BLOCKS }, (_, i) =>
    i % 10 === 0 ? `## Part ${i}` : `Paragraph ${i} ${"word ".repeat(i % 40)}`.trim(),
  ).join("\n\n") + "\n";

async function openLarge(): Promise<HostedPage> {
  const hosted = await start({ files: { "/home/u/long.md": markdown } });
  hosted.host.answerOpenDialog("/home/u/long.md");
  await hosted.page.getByRole("button", { name: "Open", exact: true }).click();
  await hosted.page.locator(`${editorSelector} h2`).first().waitFor();
  return hosted;
}

/** Texts of the top-level blocks that show in the editor's scroll area, and how many of them are undrawn. */
function visibleBlocks(hosted: HostedPage) {
  return hosted.page.evaluate((selector) => {
    const root = document.querySelector(selector) as HTMLElement;
    const area = root.closest(".editor-wrapper") as HTMLElement;
    const box = area.getBoundingClientRect();
    const shown = Array.from(root.children).filter((block) => {
      const rect = block.getBoundingClientRect();
      return rect.bottom > box.top && rect.top < box.bottom;
    });
    return {
      texts: shown.map((block) => block.textContent ?? ""),
      undrawn: shown.filter((block) => block.classList.contains("undrawn-block")).length,
      drawn: root.querySelectorAll(":scope > :not(.undrawn-block)").length,
      undrawnBoxes: Array.from(root.querySelectorAll(":scope > .undrawn-block")).filter(
        (block) => getComputedStyle(block).display !== "none" && block.getBoundingClientRect().height > 0,
      ).length,
      height: root.getBoundingClientRect().height,
      all: root.children.length,
    };
  }, editorSelector);
}

function scrollTo(hosted: HostedPage, fraction: number) {
  return hosted.page.evaluate((part) => {
    const area = document.querySelector(".editor-wrapper") as HTMLElement;
    area.scrollTop = (area.scrollHeight - area.clientHeight) * part;
  }, fraction);
}

describe("a long document", () => {
  it("shows its tab and its progress while it opens, and then the document in that tab", async () => {
    const hosted = await start({ files: { "/home/u/long.md": markdown } });
    const release = hosted.host.hold("read_text_file");
    hosted.host.answerOpenDialog("/home/u/long.md");
    await hosted.page.getByRole("button", { name: "Open", exact: true }).click();
    const { page } = hosted;
    await expect.poll(() => page.getByRole("tab", { name: "long.md", selected: true }).count()).toBe(1);
    await expect.poll(() => page.getByRole("progressbar", { name: "Opening long.md…" }).count()).toBe(2);
    expect(await page.getByText("Opening long.md…", { exact: true }).isVisible()).toBe(true);
    expect(await page.getByRole("button", { name: "Cancel" }).isVisible()).toBe(true);
    expect(await page.locator(".empty-state-panel h1").count()).toBe(0);
    release();
    await page.locator(`${editorSelector} h2`).first().waitFor();
    expect(await page.getByRole("progressbar").count()).toBe(0);
    expect(await page.getByRole("tab", { name: "long.md", selected: true }).count()).toBe(1);
  });

  it("draws only the blocks near the view and draws the others as they are scrolled to", async () => {
    const hosted = await openLarge();
    const first = await visibleBlocks(hosted);
    // The page holds the drawn blocks and the boxes at the ends of the runs of undrawn ones, no more.
    expect(first.all).toBeLessThan(210);
    expect(first.drawn).toBeLessThan(200);
    expect(first.texts[0]).toBe("Part 0");
    // The undrawn blocks after the drawn ones show as one box with their height, and the last block as another.
    expect(first.undrawnBoxes).toBe(2);

    for (const fraction of [0.5, 1, 0.25]) {
      await scrollTo(hosted, fraction);
      await expect.poll(async () => (await visibleBlocks(hosted)).undrawn).toBe(0);
      const shown = await visibleBlocks(hosted);
      expect(shown.texts.length).toBeGreaterThan(3);
      expect(shown.drawn).toBeLessThan(200);
      expect(shown.all).toBeLessThan(210);
      expect(shown.undrawnBoxes).toBeLessThanOrEqual(3);
      expect(Math.abs(shown.height - first.height) / first.height).toBeLessThan(0.2);
    }
    await scrollTo(hosted, 1);
    await expect.poll(async () => (await visibleBlocks(hosted)).texts.at(-1)).toMatch(/^Paragraph 2999/);
  });

  it("takes typing at the end of the document and saves every block", async () => {
    const hosted = await openLarge();
    const { page, host } = hosted;
    await page.locator(`${editorSelector} h2`).first().click();
    await page.keyboard.press("Control+End");
    await page.keyboard.type(" end");
    await expect.poll(async () => (await visibleBlocks(hosted)).texts.at(-1)).toMatch(/ end$/);
    await page.keyboard.press("Control+Home");
    await page.keyboard.type("Start ");
    await expect.poll(async () => (await visibleBlocks(hosted)).texts[0]).toBe("Start Part 0");
    await page.keyboard.press("Control+s");
    const expected = markdown.replace("## Part 0", "## Start Part 0").replace(/\n$/, " end\n");
    await expect.poll(() => host.readFile("/home/u/long.md"), { timeout: 20_000 }).toBe(expected);
  });

  it("replaces the worker that read a document of a megabyte once it is idle, and saves the edits after that exactly", async () => {
    const long = Array.from({ length: 9000 }, (_, i) => `Paragraph ${i} ${"word ".repeat(i % 40)}`.trim()).join("\n\n");
    const hosted = await start({ files: { "/home/u/huge.md": `# Huge\n\n${long}\n` } });
    const { page, host } = hosted;
    const workers: { closed: boolean }[] = [];
    page.on("worker", (worker) => {
      const seen = { closed: false };
      workers.push(seen);
      worker.on("close", () => (seen.closed = true));
    });
    hosted.host.answerOpenDialog("/home/u/huge.md");
    await page.getByRole("button", { name: "Open", exact: true }).click();
    await page.locator(`${editorSelector} h1`).waitFor();
    // The first worker ends, its successor lives on.
    const renewed = () =>
      workers.length >= 2 && workers.slice(0, -1).every((worker) => worker.closed) && !workers.at(-1)!.closed;
    await expect.poll(renewed, { timeout: 20_000 }).toBe(true);
    await page.locator(`${editorSelector} h1`).click();
    await page.keyboard.press("End");
    await page.keyboard.type(" again");
    await page.keyboard.press("Control+s");
    await expect.poll(() => host.readFile("/home/u/huge.md"), { timeout: 20_000 }).toBe(`# Huge again\n\n${long}\n`);
  });
});
