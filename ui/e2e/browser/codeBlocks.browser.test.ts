// Code blocks and their Mermaid previews in Chromium with real layout and the bundled Mermaid: the
// preview's structure, texts and busy mark, hostile diagram text, rendering only near the view, and
// code blocks in a long document drawn in part.
import { describe, expect, it } from "vitest";
import { hostedPages, type HostedPage } from "./browserHarness";

const start = hostedPages();
const editorSelector = ".editor-content .ProseMirror";

async function open(markdown: string): Promise<HostedPage> {
  const hosted = await start({ files: { "/home/u/code.md": markdown } });
  hosted.host.answerOpenDialog("/home/u/code.md");
  await hosted.page.getByRole("button", { name: "Open", exact: true }).click();
  await hosted.page.locator(`${editorSelector} .mermaid-code-block`).first().waitFor();
  return hosted;
}

/** Each Mermaid preview's state, in document order. */
function previews(hosted: HostedPage) {
  return hosted.page.evaluate(() =>
    [...document.querySelectorAll(".mermaid-code-block.is-mermaid > .mermaid-preview")].map((preview) => ({
      svg: preview.querySelector(":scope > svg")?.id ?? null,
      text: preview.textContent ?? "",
      busy: preview.getAttribute("aria-busy"),
      visible: getComputedStyle(preview).display !== "none",
    })),
  );
}

const HOSTILE = [
  "```mermaid",
  "graph TD",
  '  A["<img src=x onerror=window.ranDiagramScript=1>"] --> B["<script>window.ranDiagramScript=2</script>"]',
  '  click A href "javascript:window.ranDiagramScript=3"',
  "  click B call ranDiagramScript()",
  "```",
].join("\n");

describe("code blocks in the page", () => {
  it("draws diagrams under Mermaid code, the hint for an empty block and Mermaid's message for broken text", async () => {
    const hosted = await open(
      [
        "```js",
        "let a = 1;",
        "```",
        "",
        "```mermaid",
        "graph TD",
        "  A-->B",
        "```",
        "",
        "```mermaid",
        "```",
        "",
        "```mermaid",
        "graph TD",
        "  A-->",
        "```",
        "",
      ].join("\n"),
    );
    await expect.poll(async () => (await previews(hosted)).map((p) => p.busy)).toEqual([null, null, null]);
    const [diagram, empty, broken] = await previews(hosted);
    expect(diagram.svg).toMatch(/^vellux-mermaid-\d+$/);
    expect(empty).toMatchObject({ svg: null, text: "Enter Mermaid code to render a diagram.", visible: true });
    expect(broken.svg).toBeNull();
    expect(broken.text).toMatch(/error/i);
    const plain = hosted.page.locator(`${editorSelector} > .mermaid-code-block`).first();
    expect(await plain.getAttribute("class")).toBe("mermaid-code-block");
    expect(await plain.locator(".mermaid-preview").isVisible()).toBe(false);

    // Clicking the diagram leaves the caret where it was and the document as it was.
    await hosted.page.locator(`${editorSelector} pre code`).first().click();
    const before = await hosted.page.evaluate(() => getSelection()?.anchorNode?.textContent);
    await hosted.page.locator(".mermaid-preview svg").first().click();
    expect(await hosted.page.evaluate(() => getSelection()?.anchorNode?.textContent)).toBe(before);
    expect(await hosted.page.locator(".document-tab-dirty").count()).toBe(0);
  });

  it("runs nothing that a diagram's text says: no script, handler or javascript: link reaches the page", async () => {
    const hosted = await open(`${HOSTILE}\n`);
    await expect.poll(async () => (await previews(hosted))[0]?.busy).toBeNull();
    const found = await hosted.page.evaluate(() => {
      const preview = document.querySelector(".mermaid-preview")!;
      const all = [...preview.querySelectorAll("*")];
      return {
        svg: preview.querySelector("svg") !== null,
        scripts: preview.querySelectorAll("script").length,
        handlers: all.flatMap((e) => [...e.attributes].filter((a) => a.name.startsWith("on")).map((a) => a.name)),
        scriptLinks: all.filter((e) =>
          /javascript:/i.test(e.getAttribute("href") ?? e.getAttribute("xlink:href") ?? ""),
        ).length,
      };
    });
    expect(found).toEqual({ svg: true, scripts: 0, handlers: [], scriptLinks: 0 });
    for (const node of await hosted.page.locator(".mermaid-preview svg g.node").all()) await node.click();
    expect(
      await hosted.page.evaluate(() => (window as { ranDiagramScript?: number }).ranDiagramScript),
    ).toBeUndefined();
    expect(hosted.page.url()).toMatch(/index\.html|\/$/);
  });

  it("renders a diagram far below the view only when it is scrolled to", async () => {
    const filler = Array.from({ length: 120 }, (_, i) => `Paragraph ${i}`).join("\n\n");
    const hosted = await open(
      [
        "```mermaid",
        "graph TD",
        "  Top-->Start",
        "```",
        "",
        filler,
        "",
        "```mermaid",
        "graph TD",
        "  Far-->Away",
        "```",
        "",
      ].join("\n"),
    );
    await expect.poll(async () => (await previews(hosted))[0].svg).not.toBeNull();
    const [, far] = await previews(hosted);
    expect(far).toMatchObject({ svg: null, busy: "true", text: "Rendering Mermaid diagram…" });
    await hosted.page.locator(".mermaid-preview").last().scrollIntoViewIfNeeded();
    await expect.poll(async () => (await previews(hosted))[1].svg).not.toBeNull();
  });

  it("draws code blocks with their previews where a long document is drawn in part", async () => {
    const blocks = Array.from({ length: 3000 }, (_, i) =>
      i % 500 === 250
        ? ["```mermaid", "graph TD", `  N${i}-->M${i}`, "```"].join("\n")
        : i % 50 === 0
          ? `\`\`\`js\nlet n = ${i};\n\`\`\``
          : `Paragraph ${i}`,
    );
    const hosted = await open(blocks.join("\n\n") + "\n");
    const drawnFrames = () => hosted.page.locator(`${editorSelector} > .mermaid-code-block`).count();
    expect(await drawnFrames()).toBeLessThan(20);
    // Scroll down until a Mermaid block far from the start is drawn.
    const drawnDiagram = () =>
      hosted.page.evaluate(() => {
        const area = document.querySelector(".editor-wrapper") as HTMLElement;
        area.scrollTop += area.clientHeight;
        return document.querySelectorAll(".mermaid-code-block.is-mermaid").length > 0 && area.scrollTop > 1000;
      });
    await expect.poll(drawnDiagram, { timeout: 30_000, interval: 50 }).toBe(true);
    await hosted.page.locator(".mermaid-code-block.is-mermaid").first().scrollIntoViewIfNeeded();
    await expect
      .poll(() => hosted.page.evaluate(() => [...document.querySelectorAll(".mermaid-preview > svg")].length))
      .toBeGreaterThan(0);
    expect(await hosted.page.locator(".mermaid-preview svg").first().textContent()).toMatch(/N\d+M\d+/);
  });
});
