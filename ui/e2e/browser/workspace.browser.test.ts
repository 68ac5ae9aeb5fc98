// The built page in Chromium with a scripted host: the start screen, opening, typing, saving,
// the prompts' keyboard and focus behaviour, and the drop overlay.
import { describe, expect, it } from "vitest";
import { hostedPages, type HostedPage } from "./browserHarness";

const start = hostedPages();

const editorSelector = ".editor-content .ProseMirror";

async function openThroughStartScreen(hosted: HostedPage, path: string) {
  hosted.host.answerOpenDialog(path);
  await hosted.page.getByRole("button", { name: "Open", exact: true }).click();
  await hosted.page.locator(editorSelector).waitFor();
}

describe("start screen", () => {
  it("shows the title, New, Open and the first five recent files", async () => {
    const recentFiles = Array.from({ length: 7 }, (_, i) => `/home/u/notes ${i}.md`);
    const { page } = await start({ storedState: { recentFiles, lastOpenedFilePath: null } });
    await expect.poll(() => page.locator(".empty-state-panel h1").textContent()).toBe("vellux");
    await expect.poll(() => page.locator(".empty-state-primary").allTextContents()).toEqual(["New", "Open"]);
    const items = page.locator('[aria-label="Recent files"] .empty-state-recent-item');
    await expect
      .poll(() => items.allTextContents())
      .toEqual(recentFiles.slice(0, 5).map((path) => path.slice("/home/u/".length)));
    expect(await items.first().getAttribute("title")).toBe("/home/u/notes 0.md");
    expect(await page.locator(".app-shell .workspace-main").count()).toBe(1);
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toMatch(/^(light|dark)$/);
  });

  it("shows no recent list without recent files, and New opens an empty document", async () => {
    const { page } = await start();
    await page.locator(".empty-state-panel").waitFor();
    expect(await page.locator(".empty-state-recent-list").count()).toBe(0);
    await page.getByRole("button", { name: "New", exact: true }).click();
    await page.locator(editorSelector).waitFor();
    expect(await page.locator(".empty-state-panel").count()).toBe(0);
    await expect.poll(() => page.evaluate(() => document.activeElement?.classList.contains("ProseMirror"))).toBe(true);
  });
});

describe("themes", () => {
  const variables = (hosted: HostedPage) =>
    hosted.page.evaluate(() => {
      // Colours are read as the browser resolves them, since the built style sheet may shorten them.
      const resolved = (variable: string) => {
        const probe = document.createElement("span");
        probe.style.color = `var(${variable})`;
        document.body.append(probe);
        const color = getComputedStyle(probe).color;
        probe.remove();
        return color;
      };
      const style = getComputedStyle(document.documentElement);
      return {
        theme: document.documentElement.dataset.theme,
        scheme: style.colorScheme,
        bg: getComputedStyle(document.body).backgroundColor,
        dirty: resolved("--color-dirty"),
        mono: style.getPropertyValue("--font-mono").trim(),
      };
    });

  it.each([
    ["light", { theme: "light", scheme: "light", bg: "rgb(255, 255, 255)", dirty: "rgb(217, 119, 6)" }],
    ["dark", { theme: "dark", scheme: "dark", bg: "rgb(32, 36, 44)", dirty: "rgb(245, 185, 85)" }],
  ])("applies the %s variables", async (theme, expected) => {
    const hosted = await start({ storedState: { settings: { theme } } });
    await hosted.page.locator(".empty-state-panel").waitFor();
    await expect
      .poll(() => variables(hosted))
      .toEqual({ ...expected, mono: '"SFMono-Regular", Consolas, "Liberation Mono", Menlo, monospace' });
  });

  it("follows the system's preference for the system theme", async () => {
    const hosted = await start();
    await hosted.page.emulateMedia({ colorScheme: "dark" });
    await expect.poll(async () => (await variables(hosted)).theme).toBe("dark");
    await hosted.page.emulateMedia({ colorScheme: "light" });
    await expect.poll(async () => (await variables(hosted)).bg).toBe("rgb(255, 255, 255)");
  });
});

describe("open, type and save", () => {
  it("opens a file from the dialog, takes typing and saves it with Ctrl+S", async () => {
    const hosted = await start({ files: { "/home/u/notes.md": "# Notes\r\n\r\n* first\r\n* second\r\n" } });
    const { page, host } = hosted;
    await openThroughStartScreen(hosted, "/home/u/notes.md");
    await expect.poll(() => page.locator(`${editorSelector} h1`).textContent()).toBe("Notes");

    await page.locator(`${editorSelector} h1`).click();
    await page.keyboard.press("End");
    await page.keyboard.type(" and more");
    await page.keyboard.press("Control+s");
    await expect.poll(() => host.readFile("/home/u/notes.md")).toBe("# Notes and more\n\n- first\n\n- second\n");
    await expect.poll(() => page.locator(".toast-success .toast-title").allTextContents()).toEqual(["Saved"]);
  });

  it("reopens the last document after a restart of the page", async () => {
    const hosted = await start({ files: { "/home/u/last.md": "last words\n" } });
    await openThroughStartScreen(hosted, "/home/u/last.md");
    await hosted.reload();
    await expect.poll(() => hosted.page.locator(editorSelector).textContent()).toBe("last words");
    expect(hosted.host.callsOf("read_text_file")).toHaveLength(2);
  });

  it("opens the file named on the command line and reports one that cannot be opened", async () => {
    const opened = await start({
      files: { "/home/u/arg.md": "from the command line\n" },
      launchArgs: ["--verbose", "/home/u/arg.md"],
    });
    await expect.poll(() => opened.page.locator(editorSelector).textContent()).toBe("from the command line");
    await opened.context.close();

    const failing = await start({ launchArgs: ["/home/u/missing.md"] });
    const toast = failing.page.locator(".toast-error");
    await expect.poll(() => toast.locator(".toast-title").textContent()).toBe("Could not open file");
    expect(await toast.locator(".toast-message").textContent()).toBe("Failed to open selected file.");
    await failing.page.locator(".empty-state-panel").waitFor();
    await toast.getByRole("button", { name: "Dismiss notification" }).click();
    await expect.poll(() => failing.page.locator(".toast").count()).toBe(0);
  });
});

describe("external changes", () => {
  it("looks at the file when the window gains focus or the page becomes visible, and reloads nothing", async () => {
    const hosted = await start({ files: { "/home/u/watched.md": "mine\n" } });
    const { page, host } = hosted;
    await openThroughStartScreen(hosted, "/home/u/watched.md");
    host.writeFile("/home/u/watched.md", "theirs\n");
    const queries = () => host.callsOf("get_file_metadata").length;
    const before = queries();

    await page.evaluate(() => window.dispatchEvent(new Event("focus")));
    await expect.poll(queries).toBe(before + 1);
    await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
    await expect.poll(queries).toBe(before + 2);
    expect(host.callsOf("read_text_file")).toHaveLength(1);
    expect(await page.locator(editorSelector).textContent()).toBe("mine");
  });
});

describe("prompts", () => {
  async function modifiedDocument(): Promise<HostedPage> {
    const hosted = await start({ files: { "/home/u/a.md": "alpha\n" } });
    await openThroughStartScreen(hosted, "/home/u/a.md");
    await hosted.page.locator(editorSelector).click();
    await hosted.page.keyboard.press("End");
    await hosted.page.keyboard.type(" beta");
    await expect.poll(() => hosted.page.locator(editorSelector).textContent()).toBe("alpha beta");
    return hosted;
  }

  const focusedText = (hosted: HostedPage) => hosted.page.evaluate(() => document.activeElement?.textContent ?? "");
  const editorHasFocus = (hosted: HostedPage) =>
    hosted.page.evaluate(() => document.activeElement?.classList.contains("ProseMirror") ?? false);

  it("starts on Keep Editing; Enter and Escape both keep the edits and give the focus back to the editor", async () => {
    const hosted = await modifiedDocument();
    const { page } = hosted;
    const dialog = page.getByRole("dialog", { name: "Discard unsaved changes?" });

    for (const key of ["Enter", "Escape"]) {
      await page.keyboard.press("Control+Alt+r");
      await dialog.waitFor();
      expect(await focusedText(hosted)).toBe("Keep Editing");
      await page.keyboard.press(key);
      await dialog.waitFor({ state: "detached" });
      await expect.poll(() => editorHasFocus(hosted)).toBe(true);
    }
    expect(await page.locator(editorSelector).textContent()).toBe("alpha beta");
    expect(hosted.host.callsOf("read_text_file")).toHaveLength(1);
  });

  it("discards with the keyboard after moving the focus to Discard", async () => {
    const hosted = await modifiedDocument();
    const { page, host } = hosted;
    host.writeFile("/home/u/a.md", "gamma\n");
    await page.keyboard.press("Control+Alt+r");
    await page.getByRole("dialog", { name: "Discard unsaved changes?" }).waitFor();
    await page.keyboard.press("Tab");
    expect(await focusedText(hosted)).toBe("Discard");
    await page.keyboard.press("Enter");
    await expect.poll(() => page.locator(editorSelector).textContent()).toBe("gamma");
    await expect.poll(() => page.locator(".toast-info .toast-title").allTextContents()).toEqual(["Reloaded from disk"]);
    await expect.poll(() => editorHasFocus(hosted)).toBe(true);
  });

  it("keeps the prompt above the notifications and the notifications above the page", async () => {
    const hosted = await modifiedDocument();
    const { page } = hosted;
    await page.keyboard.press("Control+Alt+r");
    await page.getByRole("dialog").waitFor();
    await hosted.emit("drag-drop", { type: "drop", paths: ["/home/u/image.png"], position: { x: 5, y: 5 } });
    await page.locator(".toast-error").waitFor();
    const layers = await page.evaluate(() =>
      [".confirm-overlay", ".toast-viewport"].map((selector) =>
        Number(getComputedStyle(document.querySelector(selector)!).zIndex),
      ),
    );
    expect(layers[0]).toBeGreaterThan(layers[1]);
    await page.keyboard.press("Escape");
  });
});

describe("dropping files", () => {
  it("shows the overlay while a file is dragged over the window and opens the dropped file", async () => {
    const hosted = await start({ files: { "/home/u/dropped.md": "dropped text\n" } });
    const { page } = hosted;
    await page.locator(".empty-state-panel").waitFor();
    const overlay = page.locator(".drag-drop-overlay");

    await hosted.emit("drag-drop", { type: "enter", paths: ["/home/u/dropped.md"], position: { x: 10, y: 10 } });
    await overlay.waitFor();
    expect(await overlay.getAttribute("aria-hidden")).toBe("true");
    expect(await page.locator(".drag-drop-overlay-badge").textContent()).toBe("Drop to open file");
    expect(await overlay.evaluate((element) => getComputedStyle(element).pointerEvents)).toBe("none");
    await hosted.emit("drag-drop", { type: "over", position: { x: 20, y: 20 } });
    expect(await overlay.count()).toBe(1);
    await hosted.emit("drag-drop", { type: "leave" });
    await overlay.waitFor({ state: "detached" });

    await hosted.emit("drag-drop", { type: "enter", paths: ["/home/u/dropped.md"], position: { x: 10, y: 10 } });
    await overlay.waitFor();
    await hosted.emit("drag-drop", { type: "drop", paths: ["/home/u/dropped.md"], position: { x: 10, y: 10 } });
    await overlay.waitFor({ state: "detached" });
    await expect.poll(() => page.locator(editorSelector).textContent()).toBe("dropped text");
  });

  it("refuses a file that is not Markdown or text", async () => {
    const hosted = await start();
    await hosted.page.locator(".empty-state-panel").waitFor();
    await hosted.emit("drag-drop", { type: "drop", paths: ["/home/u/photo.PNG"], position: { x: 1, y: 1 } });
    await expect
      .poll(() => hosted.page.locator(".toast-error .toast-title").textContent())
      .toBe("Unsupported file type");
    expect(hosted.host.callsOf("read_text_file")).toEqual([]);
  });
});
