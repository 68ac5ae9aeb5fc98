import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { launchApp, waitFor, type AppSession, focusWindow, xdotool } from "./appHarness";

interface PreviewState {
  svg: boolean;
  text: string;
  busy: string | null;
}

const previews = (app: AppSession) =>
  app.driver.executeScript<PreviewState[]>(
    `return [...document.querySelectorAll(".mermaid-code-block.is-mermaid > .mermaid-preview")].map((p) => ({
       svg: p.querySelector("svg") !== null, text: p.textContent, busy: p.getAttribute("aria-busy") }))`,
  );

const plainCodeColour = (app: AppSession) =>
  app.driver.executeScript<string>('return getComputedStyle(document.querySelector("pre code")).color');

const FILE = [
  "# Code",
  "",
  "```JS",
  'const greeting = "return"; // 42',
  "```",
  "",
  "```python",
  "print(1)",
  "```",
  "",
  "```mmd",
  "graph TD",
  "  A-->B",
  "```",
  "",
].join("\n");

describe("code blocks in the real program", () => {
  let app: AppSession | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("colours code, draws a Mermaid diagram, shows Mermaid's error for broken text, and saves the text unchanged", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vellux-code-"));
    const file = join(folder, "code.md");
    writeFileSync(file, FILE);
    app = await launchApp({ args: [file] });

    await waitFor("the diagram", async () => (await previews(app!)).some((p) => p.svg && p.busy === null));
    // Each piece of text in the colour it is shown in; where tokens overlap the later rule's colour shows.
    const colours = await app.driver.executeScript<Record<string, string>>(
      `const shown = {};
       for (const code of document.querySelectorAll("pre code")) {
         const walker = document.createTreeWalker(code, NodeFilter.SHOW_TEXT);
         for (let text = walker.nextNode(); text; text = walker.nextNode()) {
           shown[text.textContent.trim()] = getComputedStyle(text.parentElement).color;
         }
       }
       return shown;`,
    );
    expect(colours).toMatchObject({
      const: "rgb(138, 63, 252)",
      return: "rgb(15, 123, 15)",
      "42": "rgb(179, 90, 0)",
      "//": "rgb(106, 115, 125)",
      "print(1)": (await plainCodeColour(app)) as string,
    });

    // Break the diagram: Mermaid's message replaces it, the editor goes on.
    await app.driver.executeScript(
      `const code = document.querySelector(".mermaid-code-block.is-mermaid code");
       const text = code.firstChild;
       const range = document.createRange();
       range.setStart(text, 0);
       range.setEnd(text, 0);
       getSelection().removeAllRanges();
       getSelection().addRange(range);
       code.focus();`,
    );
    await focusWindow(app);
    xdotool("type", "--delay", "20", "%%% ");
    await waitFor("the error text", async () => {
      const [preview] = await previews(app!);
      return preview !== undefined && !preview.svg && preview.busy === null && preview.text.length > 0;
    });
    const [broken] = await previews(app);
    expect(broken.text).not.toBe("Rendering Mermaid diagram…");

    // Mending it brings the diagram back.
    for (let i = 0; i < 4; i += 1) xdotool("key", "BackSpace");
    await waitFor("the diagram again", async () => (await previews(app!)).some((p) => p.svg && p.busy === null));
    xdotool("key", "ctrl+s");
    await waitFor("the saved bytes", async () => readFileSync(file, "utf8").includes("```mmd\ngraph TD"));
    await waitFor("the Saved notification", async () =>
      (
        await app!.driver.executeScript<string[]>(
          'return [...document.querySelectorAll(".toast")].map((t) => t.textContent)',
        )
      ).some((t) => t.startsWith("Saved")),
    );
    expect(readFileSync(file, "utf8")).toBe(FILE);
  });
});
