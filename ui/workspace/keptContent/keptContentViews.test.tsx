import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { NO_LOSSY_CONTENT } from "../../editor/conversion/lossyContent";
import { createDocumentStore, type DocumentStore } from "../documentStore";
import { FrontMatterStrip } from "./FrontMatterStrip";
import { LossyNotice } from "./LossyNotice";
import { useKeptContentViews } from "./useKeptContentViews";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;
let store: DocumentStore;
let sourceSwitches: number;

// The notice and the strip as the editor area draws them.
function Views({ sourceMode }: { sourceMode: boolean }) {
  const { lossyNotice, frontMatter } = useKeptContentViews(store, sourceMode, () => {
    sourceSwitches += 1;
  });
  return (
    <>
      {lossyNotice ? <LossyNotice {...lossyNotice} /> : null}
      {frontMatter ? <FrontMatterStrip {...frontMatter} /> : null}
    </>
  );
}

const render = (sourceMode = false) => act(() => root.render(<Views sourceMode={sourceMode} />));
const $ = (selector: string) => container.querySelector<HTMLElement>(selector);
const click = (label: string) =>
  act(() => [...container.querySelectorAll("button")].find((button) => button.textContent === label)!.click());

const FRONT_MATTER = "---\na: 1\nb: 2\nc: 3\nd: 4\ne: 5\n---\n";
const RAW = `${FRONT_MATTER}<div>x</div>\n\n<div>y</div>\n\nText[^1]\n\n[^1]: note\n`;

beforeEach(() => {
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  store = createDocumentStore();
  sourceSwitches = 0;
  store.getState().markLoaded({
    rawMarkdown: RAW,
    canonicalMarkdown: `${FRONT_MATTER}\nText[1](#user-content-fn-1)\n`,
    path: "/docs/a.md",
    fileMtime: 1,
    source: "open",
    frontMatter: FRONT_MATTER,
    lossyContent: { ...NO_LOSSY_CONTENT, htmlBlocks: 2, footnotes: 1 },
  });
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

describe("the notice and the front matter strip", () => {
  it("names what the file holds; after a formatted edit it says a save drops it", () => {
    render();
    expect($(".lossy-notice")!.getAttribute("role")).toBe("status");
    expect($(".lossy-notice-text")!.textContent).toBe(
      "This file has content the formatted editor cannot keep: 2 HTML blocks, 1 footnote.",
    );
    act(() => store.getState().reconcileCurrentCanonicalMarkdown(`${FRONT_MATTER}\nText more\n`));
    expect($(".lossy-notice-text")!.textContent).toBe(
      "This file has content the formatted editor cannot keep: 2 HTML blocks, 1 footnote. " +
        "Saving from the formatted editor will drop it.",
    );
    click("Edit as Markdown source");
    expect(sourceSwitches).toBe(1);
  });

  it("goes when dismissed, and shows neither in source mode", () => {
    render(true);
    expect($(".lossy-notice")).toBeNull();
    expect($(".front-matter-strip")).toBeNull();
    render();
    click("Dismiss");
    expect($(".lossy-notice")).toBeNull();
    expect(store.getState().activeDocument.lossyNoticeDismissed).toBe(true);
  });

  it("shows the front matter collapsed to a few lines, all of it on request", () => {
    render();
    const strip = $(".front-matter-strip")!;
    expect(strip.getAttribute("aria-label")).toBe("Front matter");
    expect(strip.textContent).toBe("---\na: 1\nb: 2\nc: 3\n…");
    click("Show all 7 lines");
    expect(strip.textContent).toBe(FRONT_MATTER.trimEnd());
    click("Show less");
    expect(strip.textContent).toContain("…");
  });
});
