import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { invokeInApp, launchApp, waitFor, type AppSession } from "./appHarness";

const LARGE_TEXT = "# Large\n\n" + "A line of prose, café ✓ 😀, and more of it.\n".repeat(20_000);

describe("host commands called from the real page", () => {
  let app: AppSession;
  let folder: string;
  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), "vellux-commands-"));
    // Characters of two, three and four bytes in UTF-8 (the last one a pair of UTF-16 units on the page).
    writeFileSync(join(folder, "notes.md"), "# Notes\r\n\r\ncafé ✓ 😀\r\n");
    writeFileSync(join(folder, "latin1.md"), Buffer.from([0x63, 0x61, 0x66, 0xe9]));
    mkdirSync(join(folder, "Zeta"));
    writeFileSync(join(folder, "alpha.md"), "a");
    app = await launchApp();
  });
  afterAll(async () => {
    await app?.close();
  });

  it("reads a file byte for byte and saves new content to disk", async () => {
    expect(await invokeInApp(app, "read_text_file", { path: join(folder, "notes.md") })).toMatchObject({
      ok: true,
      value: "# Notes\r\n\r\ncafé ✓ 😀\r\n",
    });
    // Large enough that the host answers it from a script context of its own.
    const large = join(mkdtempSync(join(tmpdir(), "vellux-commands-large-")), "large.md");
    writeFileSync(large, LARGE_TEXT);
    expect(await invokeInApp(app, "read_text_file", { path: large })).toMatchObject({
      ok: true,
      value: LARGE_TEXT,
    });
    const target = join(folder, "saved.md");
    expect(await invokeInApp(app, "save_text_file", { path: target, content: "# Saved ✓\n" })).toMatchObject({
      ok: true,
      value: null,
    });
    expect(readFileSync(target, "utf8")).toBe("# Saved ✓\n");
    const metadata = await invokeInApp(app, "get_file_metadata", { path: target });
    expect(metadata).toMatchObject({ ok: true, value: { isDirectory: false } });
    expect(metadata.text).toMatch(/"value":\{"isDirectory":false,"modifiedMs":\d+\}/);
  });

  it.each([
    ["a missing file", "read_text_file", { path: "MISSING" }, "No such file or directory (os error 2)"],
    ["a file that is not UTF-8", "read_text_file", { path: "latin1.md" }, "stream did not contain valid UTF-8"],
    ["a relative folder", "create_markdown_document", { folder: "relative/folder" }, "Select an absolute folder path."],
    [
      "a PDF payload that is not base64, before any dialog shows",
      "save_pdf_file_dialog",
      { pdfBase64: "AAA-AAAA", suggestedFileName: "notes.pdf" },
      "Invalid PDF payload: Invalid symbol 45, offset 3.",
    ],
    [
      "a new name without the Markdown extension",
      "relocate_markdown_document",
      { source: "NOTES", folder: "FOLDER", name: "notes.txt" },
      "The file name must end with .md.",
    ],
    [
      "a missing argument",
      "read_text_file",
      {},
      "invalid args `path` for command `read_text_file`: command read_text_file missing required key path",
    ],
  ])("answers %s with one error sentence", async (_label, cmd, args, error) => {
    const resolved = Object.fromEntries(
      Object.entries(args).map(([key, value]) => [
        key,
        (
          {
            MISSING: join(folder, "missing.md"),
            "latin1.md": join(folder, "latin1.md"),
            NOTES: join(folder, "notes.md"),
            FOLDER: folder,
          } as Record<string, string>
        )[value as string] ?? value,
      ]),
    );
    expect(await invokeInApp(app, cmd, resolved)).toMatchObject({ ok: false, error });
  });

  it("answers two listings sent together, each with its own entries", async () => {
    const other = mkdtempSync(join(tmpdir(), "vellux-commands-other-"));
    writeFileSync(join(other, "only.md"), "x");
    const [first, second] = await app.run<Array<{ ok: boolean; value: Array<{ name: string }> }>>(
      `
      const [a, b, done] = arguments;
      const ask = (id, path) => new Promise((resolve) => {
        const onAnswer = (event) => {
          const answer = JSON.parse(event.detail);
          if (answer.id !== id) return;
          document.removeEventListener("vellux-bridge-response", onAnswer);
          resolve(answer);
        };
        document.addEventListener("vellux-bridge-response", onAnswer);
        document.dispatchEvent(new CustomEvent("vellux-bridge-request",
          { detail: JSON.stringify({ id, cmd: "list_markdown_directory", args: { path } }) }));
      });
      Promise.all([ask(101, a), ask(102, b)]).then(done);
    `,
      folder,
      other,
    );
    expect(first.value.map((e) => e.name)).toEqual(["Zeta", "alpha.md", "latin1.md", "notes.md", "saved.md"]);
    expect(second.value.map((e) => e.name)).toEqual(["only.md"]);
  });

  it("lists the installed font families", async () => {
    const answer = await invokeInApp(app, "list_font_families");
    expect(answer.ok).toBe(true);
    expect(answer.value).toContain("Liberation Serif");
  });

  it("shows the open dialog and answers with the chosen file", async () => {
    const chosen = join(folder, "alpha.md");
    await app.driver.manage().setTimeouts({ script: 60000 });
    const answer = invokeInApp(app, "open_file_dialog");
    const dialog = await waitFor("the open dialog", async () => {
      try {
        return execFileSync("xdotool", ["search", "--onlyvisible", "--name", "Open Markdown File"], {
          encoding: "utf8",
        })
          .trim()
          .split("\n")[0];
      } catch {
        return undefined;
      }
    });
    await new Promise((r) => setTimeout(r, 500));
    execFileSync("xdotool", ["windowfocus", "--sync", dialog]);
    const pause = () => new Promise((r) => setTimeout(r, 300));
    execFileSync("xdotool", ["key", "ctrl+l"]);
    await pause();
    execFileSync("xdotool", ["type", "--delay", "5", chosen]);
    await pause();
    execFileSync("xdotool", ["key", "Return"]);
    expect(await answer).toMatchObject({ ok: true, value: chosen });
  });
});
