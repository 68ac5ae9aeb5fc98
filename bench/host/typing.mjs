// Opening and typing benchmark in the real app's web view: opens generated documents of each size
// (dropped on the window, as from a file manager), then types into the middle of each. Prints, per
// size, the time from the drop (3 s after the start screen shows) to the document's first frame, how long a keystroke keeps the page's
// main thread busy, the time to the next frame, the time until the tab shows the document as Modified
// after the first keystroke, until it shows it Saved again after undoing everything, how long a caret
// move keeps the main thread busy, and Ctrl+A (busy and to the next frame).
// Run through xvfb-run after scripts/build:
//   xvfb-run -a node bench/host/typing.mjs [sizes in KB, default 10,100,1000,10000] [keystrokes, default 10]
// A size written "code:1000" is a document holding one JavaScript code block of that size, typed into;
// "blocks:10000" is prose of that size with a JavaScript block every 5 KB, typed into in the middle;
// "diagrams:50" is that many Mermaid diagrams between paragraphs, typed into the middle diagram;
// "hostile:NAME" is the document of that name in bench/conversion/page/hostileMarkdown.ts (long runs
// of delimiters, deep nesting, huge lines, code blocks and tables) after a heading, typed into in the
// middle ("hostile:" alone runs them all).
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
// The app tests' harness finds the program from its own folder, as Vitest gives it.
globalThis.__dirname = join(root, "ui/e2e/app");
const { module: harness } = await runnerImport(
  join(root, "ui/e2e/app/appHarness.ts"),
);
const { module: sample } = await runnerImport(
  join(root, "bench/conversion/page/sampleMarkdown.ts"),
);
const {
  module: { HOSTILE_MARKDOWN },
} = await runnerImport(join(root, "bench/conversion/page/hostileMarkdown.ts"));

const sizes = (process.argv[2] ?? "10,100,1000,10000")
  .split(",")
  .flatMap((size) =>
    size === "hostile:"
      ? Object.keys(HOSTILE_MARKDOWN).map((name) => `hostile:${name}`)
      : [size],
  );

/** A heading and one fenced JavaScript block of about `bytes`. */
function codeDocument(bytes) {
  const lines = ["# One code block", "", "```js"];
  for (let i = 0, length = 0; length < bytes; i += 1) {
    const line = `const value${i} = compute("item ${i}", ${i % 97}); // step ${i}`;
    lines.push(line);
    length += line.length + 1;
  }
  return [...lines, "```", ""].join("\n");
}

/** Prose of about `bytes` with a short JavaScript block after every 5 KB. */
function blocksDocument(bytes) {
  const parts = ["# Many code blocks", ""];
  const sentence =
    "The quick brown fox jumps over the lazy dog while the editor keeps every word in place. ";
  for (let i = 0, length = 0; length < bytes; i += 1) {
    const part =
      i % 12 === 11
        ? [
            "```js",
            `function step${i}(value) {`,
            `  const label = "item ${i}"; // ${i}`,
            "  return value * 2 + 1;",
            "}",
            "```",
          ].join("\n")
        : `Paragraph ${i}. ${sentence.repeat(5)}`;
    parts.push(part, "");
    length += part.length + 2;
  }
  return parts.join("\n");
}

/** `count` Mermaid flowcharts, each after a paragraph. */
function diagramsDocument(count) {
  const parts = ["# Diagrams", ""];
  for (let i = 0; i < count; i += 1) {
    parts.push(`Diagram ${i} shows how the parts meet.`, "");
    parts.push(
      [
        "```mermaid",
        "graph TD",
        `  A${i}[Start ${i}] --> B${i}{Check}`,
        `  B${i} -->|yes| C${i}[Done]`,
        `  B${i} -->|no| A${i}`,
        "```",
      ].join("\n"),
      "",
    );
  }
  return parts.join("\n");
}

const DOCUMENT_KINDS = {
  code: { make: (kb) => codeDocument(kb * 1000), label: " of code" },
  blocks: {
    make: (kb) => blocksDocument(kb * 1000),
    label: " with a code block every 5 KB",
  },
  diagrams: {
    make: (count) => diagramsDocument(count),
    label: " diagrams",
    typeInto: "mermaid",
  },
  hostile: {
    make: (name) => `# ${name}\n\n${HOSTILE_MARKDOWN[name]()}`,
    label: "",
  },
};
const keystrokes = Number(process.argv[3] ?? 10);

const OPEN_SCRIPT = `
  const [path, done] = arguments;
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const nextFrame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const shown = () => {
    const editor = document.querySelector(".ProseMirror");
    return editor !== null && editor.querySelector("h1") !== null && editor.isContentEditable;
  };
  (async () => {
    const start = performance.now();
    const payload = { type: "drop", paths: [path], position: { x: 100, y: 100 } };
    document.dispatchEvent(new CustomEvent("vellux-host-event", { detail: JSON.stringify({ event: "drag-drop", payload }) }));
    while (!shown()) {
      if (performance.now() - start > 180000) throw new Error("not shown after 180 s");
      await sleep(2);
    }
    await nextFrame();
    done({ openMs: performance.now() - start });
  })().catch((error) => done({ error: String(error) }));
`;

const TYPE_SCRIPT = `
  const [count, intervalMs, typeInto, done] = arguments;
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const nextFrame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const until = async (check) => { while (!check()) await sleep(2); };
  const dirty = () => document.querySelector(".document-tab-dirty") !== null;
  (async () => {
    const editor = document.querySelector(".ProseMirror").editor;
    const doc = editor.state.doc;
    let position = -1;
    doc.descendants((node, pos) => {
      if (position >= 0 || pos <= doc.content.size / 2) return position < 0;
      if (typeInto === "mermaid" && node.type.name === "codeBlock" && node.attrs.language === "mermaid") position = pos + node.nodeSize - 1;
      if (typeInto !== "mermaid" && node.isText) position = pos + 1;
      return position < 0;
    });
    // A document with no text after its middle (a rule, an empty code block) is typed into at its heading.
    if (position < 0) position = 2;
    editor.commands.setTextSelection(position);
    await nextFrame();
    const busy = [];
    const frame = [];
    let modifiedMs = 0;
    for (let i = 0; i < count; i += 1) {
      const start = performance.now();
      editor.view.dispatch(editor.state.tr.insertText("x", editor.state.selection.from));
      busy.push(performance.now() - start);
      await nextFrame();
      frame.push(performance.now() - start);
      if (i === 0) {
        await until(dirty);
        modifiedMs = performance.now() - start;
      }
      await sleep(intervalMs);
    }
    const undone = performance.now();
    while (editor.can().undo()) editor.commands.undo();
    await until(() => !dirty());
    const savedMs = performance.now() - undone;
    // Caret moves by one character, and Ctrl+A: what follows the selection (toolbar, status bar, outline).
    const caret = [];
    for (let i = 0; i < count; i += 1) {
      const { from } = editor.state.selection;
      const start = performance.now();
      editor.commands.setTextSelection(i % 2 ? from - 1 : from + 1);
      caret.push(performance.now() - start);
      await nextFrame();
      await sleep(intervalMs);
    }
    const selectStart = performance.now();
    editor.commands.selectAll();
    const selectAllMs = performance.now() - selectStart;
    await nextFrame();
    const selectAllFrameMs = performance.now() - selectStart;
    done({ busy, frame, modifiedMs, savedMs, caret, selectAllMs, selectAllFrameMs });
  })().catch((error) => done({ error: String(error) }));
`;

const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const folder = mkdtempSync(join(tmpdir(), "vellux-typing-"));
try {
  for (const size of sizes) {
    const [kindName, amount] = size.includes(":")
      ? size.split(":")
      : ["prose", size];
    const kind = DOCUMENT_KINDS[kindName] ?? {
      make: (kb) => sample.sampleMarkdown(kb * 1000),
      label: "",
    };
    const kb = kindName === "hostile" ? amount : Number(amount);
    const path = join(
      folder,
      `typing-${kindName}-${kb}.md`.replace(/[^\w.-]+/g, "_"),
    );
    writeFileSync(path, kind.make(kb));
    const session = await harness.launchApp();
    try {
      await session.driver.manage().setTimeouts({ script: 600000 });
      await harness.waitFor(
        "the start screen",
        () =>
          session.run(
            "arguments[0](document.querySelector('.empty-state-panel') !== null)",
          ),
        60000,
      );
      // A person drops a file some moments after the window shows, not at once.
      await new Promise((resolve) => setTimeout(resolve, 3000));
      const opened = await session.run(OPEN_SCRIPT, path);
      const r = opened.error
        ? opened
        : await session.run(
            TYPE_SCRIPT,
            keystrokes,
            120,
            kind.typeInto ?? "text",
          );
      const name =
        kindName === "hostile"
          ? `${kb} (${(kind.make(kb).length / 1000).toFixed(0)} KB)`
          : `${String(kb).padStart(6)}${kindName === "diagrams" ? "" : " KB"}${kind.label}`;
      if (r.error) {
        // One document that fails is reported; the others still run.
        console.log(`${name} | failed: ${r.error}`);
        continue;
      }
      console.log(
        `${name} | open ${opened.openMs.toFixed(0)} ms | keystroke busy median ${median(r.busy).toFixed(1)} ms, max ${Math.max(...r.busy).toFixed(1)} ms; ` +
          `to next frame median ${median(r.frame).toFixed(0)} ms | Modified shown after ${r.modifiedMs.toFixed(0)} ms | ` +
          `Saved again after undoing all ${r.savedMs.toFixed(0)} ms | caret move busy median ${median(r.caret).toFixed(1)} ms | ` +
          `Ctrl+A busy ${r.selectAllMs.toFixed(1)} ms, to next frame ${r.selectAllFrameMs.toFixed(0)} ms`,
      );
    } finally {
      await session.close();
    }
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
