import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { TextSelection } from "@tiptap/pm/state";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createTestSession } from "../../testing/editorDocument";
import { stubLayoutForEditor } from "../../testing/noLayout";
import type { EditorSession } from "../editorSession";
import { EMPTY_DIAGRAM_TEXT, RENDER_FAILED_TEXT, RENDERING_TEXT } from "./codeBlockView";
import { createMermaidLoader, type MermaidModule } from "./mermaidLoader";
import { createMermaidPreviews, TYPING_PAUSE_MS } from "./mermaidPreviews";

/** A Mermaid whose renders finish when the test says, in any order. */
function controlledMermaid() {
  const calls: { id: string; text: string; finish(svg: string): void; fail(error: unknown): void }[] = [];
  const module: MermaidModule = {
    initialize: vi.fn(),
    render: (id, text) =>
      new Promise((resolve, reject) => {
        calls.push({ id, text, finish: (svg) => resolve({ svg }), fail: reject });
      }),
  };
  const imports = { count: 0, fail: false };
  const loader = createMermaidLoader(async () => {
    imports.count += 1;
    if (imports.fail) throw new Error("The diagram library could not be loaded.");
    return module;
  });
  return { calls, imports, module, previews: createMermaidPreviews(loader) };
}

const svg = (label: string) => `<svg xmlns="http://www.w3.org/2000/svg"><text>${label}</text></svg>`;

let mermaid: ReturnType<typeof controlledMermaid>;
let session: EditorSession;

beforeEach(() => {
  vi.useFakeTimers();
  stubLayoutForEditor();
  mermaid = controlledMermaid();
  ({ session } = createTestSession(undefined, undefined, mermaid.previews));
});

afterEach(() => {
  session.editor.destroy();
  vi.useRealTimers();
});

const settle = () => vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS + 1);
const root = () => session.editor.view.dom;
const frames = () => [...root().querySelectorAll<HTMLElement>(":scope > .mermaid-code-block")];
const previewOf = (index = 0) => frames()[index].querySelector<HTMLElement>(".mermaid-preview")!;
const shown = (index = 0) => {
  const preview = previewOf(index);
  return {
    svg: preview.querySelector("svg text")?.textContent ?? null,
    text: preview.textContent,
    busy: preview.getAttribute("aria-busy"),
  };
};

function load(html: string): void {
  session.setEditorHtml(html);
}

function codeBlockAt(index = 0): { node: ProseMirrorNode; pos: number } {
  const found: { node: ProseMirrorNode; pos: number }[] = [];
  session.editor.state.doc.descendants((node, pos) => {
    if (node.type.name === "codeBlock") found.push({ node, pos });
  });
  return found[index];
}

/** Replaces a code block's text, as typing would. */
function setCode(text: string, index = 0): void {
  const { node, pos } = codeBlockAt(index);
  const { state } = session.editor.view;
  const tr = state.tr.replaceWith(pos + 1, pos + 1 + node.content.size, text ? state.schema.text(text) : []);
  session.editor.view.dispatch(tr.setSelection(TextSelection.create(tr.doc, pos + 1)));
}

function setLanguage(language: string, index = 0): void {
  const { node, pos } = codeBlockAt(index);
  session.editor.view.dispatch(session.editor.state.tr.setNodeMarkup(pos, undefined, { ...node.attrs, language }));
}

describe("the code block's view", () => {
  it("holds the code in pre > code without spell checking and a preview the editor cannot edit", () => {
    load(
      '<pre><code class="language-js">let a = 1;</code></pre><pre><code class="language-mermaid">graph TD</code></pre>',
    );
    const [plain, diagram] = frames();
    expect(plain.className).toBe("mermaid-code-block");
    expect(diagram.className).toBe("mermaid-code-block is-mermaid");
    for (const frame of [plain, diagram]) {
      expect([...frame.children].map((child) => child.tagName)).toEqual(["PRE", "DIV"]);
      const code = frame.querySelector("pre > code")!;
      expect(code.getAttribute("spellcheck")).toBe("false");
      expect(frame.querySelector(":scope > .mermaid-preview")!.getAttribute("contenteditable")).toBe("false");
    }
    expect(previewOf(0).childNodes).toHaveLength(0);
    // The editor HTML and the document know nothing of the preview.
    expect(session.getEditorHtml()).not.toContain("mermaid-preview");
    expect(session.editor.state.doc.textContent).toBe("let a = 1;graph TD");
  });

  it("is busy while rendering, then shows the SVG; an empty block shows the hint and is not busy", async () => {
    load(
      '<pre><code class="language-mmd">graph TD\n  A--&gt;B</code></pre><pre><code class="language-mermaid"></code></pre>',
    );
    expect(shown(0)).toEqual({ svg: null, text: RENDERING_TEXT, busy: "true" });
    expect(shown(1)).toEqual({ svg: null, text: EMPTY_DIAGRAM_TEXT, busy: null });
    await settle();
    expect(mermaid.calls.map((call) => call.text)).toEqual(["graph TD\n  A-->B"]);
    mermaid.calls[0].finish(svg("first"));
    await settle();
    expect(shown(0)).toMatchObject({ svg: "first", busy: null });
    expect(mermaid.module.initialize).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["Mermaid's message", new Error("Parse error on line 2"), "Parse error on line 2"],
    ["a failure without a message", new Error(""), RENDER_FAILED_TEXT],
    ["a failure that is not an error", { code: 1 }, RENDER_FAILED_TEXT],
  ])("shows %s as plain text when the render fails, and the fixed text renders again", async (_case, error, text) => {
    load('<pre><code class="language-mermaid">graph TD\n  A--</code></pre>');
    await settle();
    mermaid.calls[0].fail(error);
    await settle();
    expect(shown()).toEqual({ svg: null, text, busy: null });
    expect(session.editor.state.doc.textContent).toBe("graph TD\n  A--");

    setCode("graph TD\n  A-->B");
    await settle();
    mermaid.calls[1].finish(svg("fixed"));
    await settle();
    expect(shown()).toMatchObject({ svg: "fixed", busy: null });
  });

  it.each([
    ["the newer render finishes first", [1, 0]],
    ["the older render finishes last", [0, 1]],
  ])("never lets an older render replace a newer one when %s", async (_case, order) => {
    load('<pre><code class="language-mermaid">graph TD\n  A</code></pre>');
    await settle();
    setCode("graph TD\n  B");
    await settle();
    expect(mermaid.calls.map((call) => call.text)).toEqual(["graph TD\n  A", "graph TD\n  B"]);
    for (const index of order) {
      mermaid.calls[index].finish(svg(index === 0 ? "old" : "new"));
      await settle();
    }
    expect(shown()).toMatchObject({ svg: "new", busy: null });
  });

  it("renders after a pause in typing, once for the last text", async () => {
    load('<pre><code class="language-mermaid">graph TD</code></pre>');
    await settle();
    mermaid.calls[0].finish(svg("start"));
    for (const text of ["graph TD\n  A", "graph TD\n  A-", "graph TD\n  A--", "graph TD\n  A-->B"]) {
      setCode(text);
      await vi.advanceTimersByTimeAsync(TYPING_PAUSE_MS / 4);
    }
    expect(shown()).toMatchObject({ text: RENDERING_TEXT, busy: "true" });
    await settle();
    expect(mermaid.calls.map((call) => call.text)).toEqual(["graph TD", "graph TD\n  A-->B"]);
  });

  it("hides the preview at once when the language is no longer Mermaid, and renders again when it is", async () => {
    load('<pre><code class="language-mermaid">graph TD</code></pre>');
    await settle();
    mermaid.calls[0].finish(svg("one"));
    await settle();
    setLanguage("plaintext");
    expect(frames()[0].className).toBe("mermaid-code-block");
    expect(previewOf().childNodes).toHaveLength(0);
    expect(frames()[0].querySelector("code")!.className).toBe("language-plaintext");
    setLanguage("mmd");
    // The same text is drawn again from the diagram already made.
    expect(shown()).toMatchObject({ svg: "one", busy: null });
    expect(mermaid.calls).toHaveLength(1);
  });

  it("gives every render its own diagram id and reuses the SVG of an unchanged text after a reload", async () => {
    const html =
      '<pre><code class="language-mermaid">graph A</code></pre><pre><code class="language-mermaid">graph B</code></pre>';
    load(html);
    await settle();
    expect(mermaid.calls.map((call) => call.id)).toEqual(["vellux-mermaid-1", "vellux-mermaid-2"]);
    mermaid.calls.forEach((call, index) => call.finish(svg(`diagram ${index}`)));
    await settle();
    // Switching back to this document draws its diagrams without Mermaid.
    load("<p>other</p>");
    load(html);
    expect([shown(0).svg, shown(1).svg]).toEqual(["diagram 0", "diagram 1"]);
    expect(mermaid.calls).toHaveLength(2);
  });

  it("shows a failure to load Mermaid and tries loading again on the next change", async () => {
    mermaid.imports.fail = true;
    load('<pre><code class="language-mermaid">graph TD</code></pre>');
    await settle();
    expect(shown()).toEqual({ svg: null, text: "The diagram library could not be loaded.", busy: null });
    mermaid.imports.fail = false;
    setCode("graph TD\n  A");
    await settle();
    expect(mermaid.imports.count).toBe(2);
    mermaid.calls[0].finish(svg("loaded"));
    await settle();
    expect(shown()).toMatchObject({ svg: "loaded" });
  });

  it("keeps changes made inside the preview out of the document and its history", async () => {
    load('<pre><code class="language-mermaid">graph TD</code></pre>');
    await settle();
    mermaid.calls[0].finish(svg("drawn"));
    await settle();
    const before = session.editor.state;
    const preview = previewOf();
    preview.append(document.createElement("span"));
    preview.setAttribute("data-x", "1");
    (session.editor.view as unknown as { domObserver: { flush(): void } }).domObserver.flush();
    expect(session.editor.state.doc.eq(before.doc)).toBe(true);
    expect(session.editor.can().undo()).toBe(false);
    // Nor is the block drawn again because of them.
    expect(previewOf()).toBe(preview);
    expect(preview.querySelector("span")).not.toBeNull();
  });
});
