import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { By } from "selenium-webdriver";
import { launchApp, waitFor, type AppSession } from "./appHarness";

// The variables vellux sets for its own processes (the script engine's and the drawing's settings).
const OWN_VARIABLES = ["GDK_GL", "WEBKIT_DISABLE_COMPOSITING_MODE", "JSC_useFTLJIT", "JSC_forceRAMSize"];

// Installs a stand-in "web browser" for https links in the app's own data folder: it writes the
// link it was asked to open into a file, each on a line with what it found of those variables.
function installLinkCatcher(dataHome: string): string {
  const caught = join(dataHome, "opened-links.txt");
  const applications = join(dataHome, "applications");
  mkdirSync(applications, { recursive: true });
  const catcher = join(dataHome, "link-catcher.sh");
  const found = OWN_VARIABLES.map((name) => `${name}=\${${name}-unset}`).join(" ");
  writeFileSync(catcher, `#!/bin/sh\necho "$1 ${found}" >> "${caught}"\n`);
  chmodSync(catcher, 0o755);
  writeFileSync(
    join(applications, "vellux-link-catcher.desktop"),
    `[Desktop Entry]\nType=Application\nName=Link catcher\nExec=${catcher} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n`,
  );
  writeFileSync(
    join(applications, "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/https=vellux-link-catcher.desktop\nx-scheme-handler/http=vellux-link-catcher.desktop\n",
  );
  return caught;
}

describe("links in the page", () => {
  let app: AppSession;
  let caught: string;
  beforeAll(async () => {
    const dataHome = mkdtempSync(join(tmpdir(), "vellux-links-"));
    caught = installLinkCatcher(dataHome);
    // A value the user set is theirs, and goes on to the programs vellux starts.
    app = await launchApp({ dataHome, env: { GDK_GL: "disable" } });
  });
  afterAll(async () => {
    await app?.close();
  });

  it.each([
    ["a plain link", "https://example.com/plain", ""],
    ["a link that asks for a new window", "https://example.com/new-window", "_blank"],
  ])("hands %s to the system's handler and stays on the app's page", async (_label, href, target) => {
    await app.driver.executeScript(
      `const a = document.createElement("a");
       a.id = "probe"; a.href = arguments[0]; a.textContent = "probe link"; if (arguments[1]) a.target = arguments[1];
       a.style.cssText = "position:fixed;top:10px;left:10px;z-index:99999;font-size:30px;background:white";
       document.getElementById("probe")?.remove();
       document.body.appendChild(a);`,
      href,
      target,
    );
    await app.driver.findElement(By.id("probe")).click();
    await waitFor(
      "the system's handler to get the link",
      async () => existsSync(caught) && readFileSync(caught, "utf8").includes(href),
    );
    expect(await app.driver.getCurrentUrl()).toMatch(/^app:\/\/localhost\//);
    expect((await app.driver.getAllWindowHandles()).length).toBe(1);
    // The handler runs in the environment vellux was started with, not with vellux's own settings.
    const line = readFileSync(caught, "utf8")
      .split("\n")
      .find((caughtLine) => caughtLine.startsWith(`${href} `));
    expect(line).toBe(
      `${href} GDK_GL=disable WEBKIT_DISABLE_COMPOSITING_MODE=unset JSC_useFTLJIT=unset JSC_forceRAMSize=unset`,
    );
  });
});
