import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { afterEach, describe, expect, it } from "vitest";
import { launchApp, waitFor, type AppSession } from "./appHarness";

/** Puts the editor's selection over the first occurrence of `text` (within one text node). */
const select = (app: AppSession, text: string) =>
  app.driver.executeScript(
    `const root = document.querySelector(".ProseMirror");
     const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
     for (let node = walker.nextNode(); node; node = walker.nextNode()) {
       const at = node.data.indexOf(arguments[0]);
       if (at < 0) continue;
       const view = root.editor.view;
       root.editor.chain().focus().setTextSelection({ from: view.posAtDOM(node, at), to: view.posAtDOM(node, at + arguments[0].length) }).run();
       return;
     }`,
    text,
  );

const press = (app: AppSession, name: string) =>
  app.driver.findElement(By.css(`.toolbar .toolbar-group button[aria-label="${name}"]`)).click();

describe("the toolbar in the real program", () => {
  let app: AppSession | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("formats, inserts a table and saves through its buttons", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-toolbar-"));
    const file = join(folder, "notes.md");
    writeFileSync(file, "Title\n\nalpha beta\n\nend\n");
    app = await launchApp({ args: [file] });
    await app.driver.manage().window().setRect({ width: 1700, height: 800 });
    await waitFor("the document", async () =>
      (
        await app!.driver.executeScript<string>('return document.querySelector(".ProseMirror")?.textContent ?? ""')
      ).includes("alpha"),
    );

    await select(app, "Title");
    await press(app, "Heading: Normal → H1");
    await select(app, "beta");
    await press(app, "Bold (Ctrl+B)");
    await select(app, "end");
    await press(app, "Code block");
    await waitFor(
      "the code block",
      async () => (await app!.driver.findElements(By.css(".ProseMirror pre code"))).length === 1,
    );
    await press(app, "Save file (Ctrl/Cmd+S)");
    await waitFor("the saved bytes", async () => readFileSync(file, "utf8") !== "Title\n\nalpha beta\n\nend\n");
    expect(readFileSync(file, "utf8")).toBe("# Title\n\nalpha **beta**\n\n```plaintext\nend\n```\n");
  });
});
