// The built page in Chromium: Ctrl + wheel zooms the editor and nothing else, the zoom outlives tab
// switches, and a chosen font family reaches the editor text however odd its name.
import { describe, expect, it } from "vitest";
import { hostedPages, type HostedPage } from "./browserHarness";

const start = hostedPages();

const files = {
  "/home/u/first.md": "# First\n\nSome text to zoom.\n",
  "/home/u/second.md": "# Second\n",
};

/** Opens `path` through the Open dialog: from the start screen when it shows, else with Ctrl+O. */
async function openWithDialog(hosted: HostedPage, path: string, from: "start screen" | "shortcut" = "start screen") {
  hosted.host.answerOpenDialog(path);
  if (from === "start screen") await hosted.page.getByRole("button", { name: "Open", exact: true }).click();
  else await hosted.page.keyboard.press("Control+o");
  await hosted.page.locator(".document-tab.active", { hasText: path.split("/").pop()! }).waitFor();
  // The document's area stays hidden behind the opening panel until its file is read.
  await hosted.page.locator(".opening-shell").waitFor({ state: "detached" });
  await hosted.page.locator(".editor-main").waitFor({ state: "visible" });
}

/** Turns the wheel with Ctrl held over the centre of `selector`. */
async function ctrlWheel(hosted: HostedPage, selector: string, deltaY: number) {
  const box = (await hosted.page.locator(selector).boundingBox())!;
  await hosted.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await hosted.page.keyboard.down("Control");
  await hosted.page.mouse.wheel(0, deltaY);
  await hosted.page.keyboard.up("Control");
}

const zoomOf = (hosted: HostedPage) =>
  hosted.page.evaluate(() => {
    const zoomBox = document.querySelector<HTMLElement>(".editor-zoom");
    return zoomBox ? getComputedStyle(zoomBox).zoom : null;
  });

const headingWidth = (hosted: HostedPage) =>
  hosted.page.evaluate(() => document.querySelector(".editor-content h1")!.getBoundingClientRect().width);

describe("editor zoom", () => {
  it("steps with Ctrl + wheel over the editor area and the start screen, and keeps its level across tabs", async () => {
    const hosted = await start({ files });
    const { page } = hosted;
    // Records, after the page's own listener, whether Ctrl + wheel turns were left to the browser.
    await page.evaluate(() => {
      const seen: boolean[] = [];
      (window as unknown as { __ctrlWheelPrevented: boolean[] }).__ctrlWheelPrevented = seen;
      window.addEventListener("wheel", (event) => event.ctrlKey && seen.push(event.defaultPrevented));
    });
    await page.locator(".empty-state-panel").waitFor();
    await ctrlWheel(hosted, ".empty-state-shell", -100);

    await openWithDialog(hosted, "/home/u/first.md");
    await expect.poll(() => zoomOf(hosted)).toBe("1.1");
    const widthAt110 = await headingWidth(hosted);

    await ctrlWheel(hosted, ".editor-main .editor-wrapper", -100);
    await expect.poll(() => zoomOf(hosted)).toBe("1.25");
    expect(await headingWidth(hosted)).toBeGreaterThan(widthAt110);

    await ctrlWheel(hosted, ".document-tabs", -100);
    await ctrlWheel(hosted, ".document-tabs", 100);
    expect(await zoomOf(hosted)).toBe("1.25");

    await openWithDialog(hosted, "/home/u/second.md", "shortcut");
    expect(await zoomOf(hosted)).toBe("1.25");
    await page.locator(".document-tab-button", { hasText: "first.md" }).click();
    await page.locator(".editor-content h1", { hasText: "First" }).waitFor();
    expect(await zoomOf(hosted)).toBe("1.25");

    await ctrlWheel(hosted, ".editor-main .editor-wrapper", 100);
    await expect.poll(() => zoomOf(hosted)).toBe("1.1");

    const prevented = await page.evaluate(
      () => (window as unknown as { __ctrlWheelPrevented: boolean[] }).__ctrlWheelPrevented,
    );
    expect(prevented.length).toBeGreaterThanOrEqual(5);
    expect(prevented.every(Boolean)).toBe(true);
    expect(await page.evaluate(() => window.devicePixelRatio)).toBe(1);
  });

  it("stops at 200 %", async () => {
    const hosted = await start({ files });
    await openWithDialog(hosted, "/home/u/first.md");
    for (const level of ["1.1", "1.25", "1.5", "1.75", "2", "2"]) {
      await ctrlWheel(hosted, ".editor-main .editor-wrapper", -100);
      await expect.poll(() => zoomOf(hosted)).toBe(level);
    }
  });
});

describe("selected fonts", () => {
  it("gives the editor text and the code the chosen families, quotes and backslashes included", async () => {
    const hosted = await start({
      files: { "/home/u/code.md": "# Title\n\n```js\nlet a = 1;\n```\n" },
      storedState: { settings: { editorFontFamily: 'My "Quoted" \\ Font', codeFontFamily: "Fira Code" } },
    });
    await openWithDialog(hosted, "/home/u/code.md");
    await hosted.page.locator(".editor-content pre").waitFor();
    const fonts = await hosted.page.evaluate(() => ({
      text: getComputedStyle(document.querySelector(".editor-content h1")!).fontFamily,
      code: getComputedStyle(document.querySelector(".editor-content pre")!).fontFamily,
    }));
    expect(fonts.text).toBe('"My \\"Quoted\\" \\\\ Font", Georgia, "Times New Roman", serif');
    expect(fonts.code).toBe('"Fira Code", SFMono-Regular, Consolas, "Liberation Mono", Menlo, monospace');
  });
});
