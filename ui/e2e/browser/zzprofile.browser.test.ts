import { writeFileSync } from "node:fs";
import { it } from "vitest";
import { hostedPages } from "./browserHarness";
import { sampleMarkdown } from "../../../bench/conversion/page/sampleMarkdown";

const start = hostedPages();

it("profiles", async () => {
  const text = sampleMarkdown(10_000_000, 1);
  const hosted = await start({ files: { "/home/u/a.md": text } });
  const { page } = hosted;
  await hosted.emit("drag-drop", { type: "drop", paths: ["/home/u/a.md"], position: { x: 50, y: 50 } });
  await page.locator(".editor-content .ProseMirror h1").first().waitFor({ timeout: 120000 });
  await new Promise((r) => setTimeout(r, 4000));
  await page.locator(".editor-content .ProseMirror h1").first().click();
  await new Promise((r) => setTimeout(r, 1000));
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  const phase = async (name: string, act: () => Promise<void>) => {
    await cdp.send("Profiler.start");
    await act();
    await new Promise((r) => setTimeout(r, 1000));
    const { profile } = await cdp.send("Profiler.stop");
    writeFileSync(`/tmp/hb/prof-${name}.cpuprofile`, JSON.stringify(profile));
    writeFileSync(`/tmp/hb/gaps-${name}.json`, "[]");
  };
  await phase("end", () => page.keyboard.press("Control+End"));
  await phase("home", () => page.keyboard.press("Control+Home"));
  await phase("jump", () => page.evaluate(() => { const a = document.querySelector(".editor-wrapper") as HTMLElement; a.scrollTop = a.scrollHeight / 2; }));
}, 300000);
