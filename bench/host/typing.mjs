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
//
// With --blocking first, it measures instead how long the window stays blocked at a stretch: a loop of
// animation frames in the page records the longest gap between two frames (and how many gaps pass
// 50 ms, three frames) around each action a person takes in a long document: opening it (drop → shown →
// the tab settled), the first keystroke after opening, Ctrl+S, opening a second document, switching
// tabs both ways and the first keystroke after each switch, Ctrl+End, Ctrl+Home, a jump of the scroll
// bar and a click far from the caret.
//   xvfb-run -a node bench/host/typing.mjs --blocking [sizes in KB, default 1000,10000]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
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

const blocking = process.argv[2] === "--blocking";
const args = blocking ? process.argv.slice(3) : process.argv.slice(2);
const sizes = (args[0] ?? (blocking ? "1000,10000" : "10,100,1000,10000"))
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
const keystrokes = Number(args[1] ?? 10);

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

/** A fresh app on its start screen, some moments after it showed. */
async function startApp() {
  const session = await harness.launchApp();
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
  return session;
}

async function measureTyping(folder, size) {
  // Only the first colon ends the kind: a hostile document's name may hold more ("20k https://a.b").
  const colon = size.indexOf(":");
  const [kindName, amount] =
    colon >= 0
      ? [size.slice(0, colon), size.slice(colon + 1)]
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
  const name =
    kindName === "hostile"
      ? `${kb} (${(kind.make(kb).length / 1000).toFixed(0)} KB)`
      : `${String(kb).padStart(6)}${kindName === "diagrams" ? "" : " KB"}${kind.label}`;
  const session = await startApp();
  try {
    const opened = await session.run(OPEN_SCRIPT, path);
    const r = opened.error
      ? opened
      : await session.run(TYPE_SCRIPT, keystrokes, 120, kind.typeInto ?? "text");
    if (r.error) {
      // One document that fails is reported; the others still run.
      console.log(`${name} | failed: ${r.error}`);
      return;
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

// The page's side of --blocking. `window.__blocking` holds the frame monitor and the states the
// actions wait for; it is set up once per app.
const BLOCKING_HELPERS = `
  if (!window.__blocking) {
    const frames = { running: false, last: 0, start: 0, gaps: [] };
    const tick = () => {
      if (!frames.running) return;
      const now = performance.now();
      if (frames.last > 0) frames.gaps.push({ at: frames.last - frames.start, ms: now - frames.last });
      frames.last = now;
      requestAnimationFrame(tick);
    };
    const activeTab = () => document.querySelector(".document-tab.active");
    const editor = () => document.querySelector(".editor-content .ProseMirror");
    const states = {
      // The named document is on screen, editable, and no file is opening.
      shown: (name) =>
        activeTab()?.querySelector(".document-tab-name")?.textContent === name &&
        document.querySelector("[role=progressbar]") === null &&
        editor()?.isContentEditable === true &&
        editor().querySelector("h1, h2, h3, p") !== null,
      dirty: () => activeTab()?.querySelector(".document-tab-dirty") != null,
      clean: () => activeTab() !== null && activeTab().querySelector(".document-tab-dirty") === null,
      // The caret is in the last top-level block, or the first.
      atEnd: () => {
        const { doc, selection } = editor().editor.state;
        return selection.to > doc.content.size - doc.lastChild.nodeSize;
      },
      atStart: () => {
        const { doc, selection } = editor().editor.state;
        return selection.from < doc.firstChild.nodeSize;
      },
      always: () => true,
    };
    window.__blocking = {
      states,
      startFrames() {
        frames.running = true;
        frames.last = 0;
        frames.start = performance.now();
        frames.gaps = [];
        requestAnimationFrame(tick);
      },
      stopFrames() {
        frames.running = false;
        const gaps = frames.gaps;
        const longest = [...gaps].sort((a, b) => b.ms - a.ms).slice(0, 3);
        return { longest, over50: gaps.filter((gap) => gap.ms > 50).length, frames: gaps.length };
      },
      sinceStart: () => performance.now() - frames.start,
    };
  }
`;

// Starts the frame monitor; the action follows a few frames later, so its first gap is measured whole.
const START_FRAMES_SCRIPT = `
  const [done] = arguments;
  window.__blocking.startFrames();
  setTimeout(() => done(true), 100);
`;

// Waits for a state, then for \`tailMs\` more (what the page does after it), and stops the monitor.
const SETTLE_SCRIPT = `
  const [state, argument, tailMs, done] = arguments;
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  (async () => {
    const { states } = window.__blocking;
    while (!states[state](argument)) await sleep(2);
    const untilMs = window.__blocking.sinceStart() - 100;
    await sleep(tailMs);
    done({ untilMs, ...window.__blocking.stopFrames() });
  })().catch((error) => done({ error: String(error) }));
`;

// Drops a file on the window, as from a file manager.
const DROP_SCRIPT = `
  const [path, done] = arguments;
  const payload = { type: "drop", paths: [path], position: { x: 100, y: 100 } };
  document.dispatchEvent(new CustomEvent("vellux-host-event", { detail: JSON.stringify({ event: "drag-drop", payload }) }));
  done(true);
`;

// One keystroke as a transaction at the caret: how long the dispatch keeps the thread, the next frame,
// and the time until the tab shows Modified. Then \`more\` keystrokes 120 ms apart, the busiest given.
const KEYSTROKE_SCRIPT = `
  const [more, done] = arguments;
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const nextFrame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  (async () => {
    const editor = document.querySelector(".editor-content .ProseMirror").editor;
    const type = () => editor.view.dispatch(editor.state.tr.insertText("x", editor.state.selection.from));
    const start = performance.now();
    type();
    const busyMs = performance.now() - start;
    await nextFrame();
    const frameMs = performance.now() - start;
    while (!window.__blocking.states.dirty()) await sleep(2);
    const modifiedMs = performance.now() - start;
    let burstBusyMs = 0;
    for (let i = 0; i < more; i += 1) {
      await sleep(120);
      const at = performance.now();
      type();
      burstBusyMs = Math.max(burstBusyMs, performance.now() - at);
    }
    done({ busyMs, frameMs, modifiedMs, burstBusyMs });
  })().catch((error) => done({ error: String(error) }));
`;

// Clicks a tab's button: how long the click keeps the thread, and the next frame.
const SWITCH_SCRIPT = `
  const [name, done] = arguments;
  const nextFrame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  (async () => {
    const button = [...document.querySelectorAll(".document-tab-button")].find(
      (tab) => tab.querySelector(".document-tab-name").textContent === name,
    );
    const start = performance.now();
    button.click();
    const busyMs = performance.now() - start;
    await nextFrame();
    done({ busyMs, frameMs: performance.now() - start });
  })().catch((error) => done({ error: String(error) }));
`;

// Jumps the scroll bar to the middle of the document, as a drag of its thumb does.
const SCROLL_JUMP_SCRIPT = `
  const [done] = arguments;
  const editor = document.querySelector(".editor-content .ProseMirror");
  let scroller = editor.parentElement;
  while (scroller && !["auto", "scroll"].includes(getComputedStyle(scroller).overflowY)) scroller = scroller.parentElement;
  scroller.scrollTop = scroller.scrollHeight / 2;
  done(true);
`;

// A drawn paragraph in the middle of the view, for a click far from the caret.
const VISIBLE_PARAGRAPH_SCRIPT = `
  const [done] = arguments;
  const middle = window.innerHeight / 2;
  const found = [...document.querySelectorAll(".editor-content .ProseMirror > p")].find((p) => {
    const box = p.getBoundingClientRect();
    return box.top > 100 && box.bottom < window.innerHeight - 50 && box.height > 0;
  }) ?? null;
  done(found ? { element: found, middle } : null);
`;

const gapText = (r) =>
  `longest frame gap ${r.longest[0]?.ms.toFixed(0) ?? "-"} ms (at ${r.longest[0]?.at.toFixed(0) ?? "-"} ms; then ${r.longest
    .slice(1)
    .map((gap) => gap.ms.toFixed(0))
    .join(", ")}), gaps > 50 ms: ${r.over50}`;

/** Runs `act` under the frame monitor and waits for `state` plus `tailMs`; throws what the page reports. */
async function monitored(session, act, state, argument = null, tailMs = 1000) {
  await session.run(START_FRAMES_SCRIPT);
  const acted = await act();
  const r = await session.run(SETTLE_SCRIPT, state, argument, tailMs);
  if (r.error) throw new Error(r.error);
  if (acted?.error) throw new Error(acted.error);
  return { ...r, acted };
}

async function measureBlocking(folder, size) {
  const kb = Number(size);
  const names = [`first-${kb}.md`, `second-${kb}.md`];
  const paths = names.map((name) => join(folder, name));
  writeFileSync(paths[0], sample.sampleMarkdown(kb * 1000, 1));
  writeFileSync(paths[1], sample.sampleMarkdown(kb * 1000, 2));
  const label = `${String(kb).padStart(6)} KB`;
  const print = (action, figures, r) =>
    console.log(
      `${label} | ${action.padEnd(34)} | ${figures.padEnd(58)} | ${gapText(r)}`,
    );
  const session = await startApp();
  try {
    await session.driver.executeScript(BLOCKING_HELPERS);
    const keystroke = async (action) => {
      const r = await monitored(
        session,
        () => session.run(KEYSTROKE_SCRIPT, 4),
        "dirty",
        null,
        500,
      );
      const k = r.acted;
      print(
        action,
        `busy ${k.busyMs.toFixed(1)} ms, next frame ${k.frameMs.toFixed(0)} ms, Modified ${k.modifiedMs.toFixed(0)} ms, burst busy max ${k.burstBusyMs.toFixed(1)} ms`,
        r,
      );
    };
    const open = async (action, index) => {
      const r = await monitored(
        session,
        () => session.run(DROP_SCRIPT, paths[index]),
        "shown",
        names[index],
      );
      print(action, `drop → shown ${r.untilMs.toFixed(0)} ms`, r);
    };
    const key = async (action, keys, state) => {
      await harness.focusWindow(session);
      const r = await monitored(
        session,
        async () => harness.xdotool("key", keys),
        state,
        null,
        700,
      );
      print(action, `until done ${r.untilMs.toFixed(0)} ms`, r);
    };
    const switchTo = async (action, index) => {
      const r = await monitored(
        session,
        () => session.run(SWITCH_SCRIPT, names[index]),
        "shown",
        names[index],
      );
      print(
        action,
        `click busy ${r.acted.busyMs.toFixed(0)} ms, next frame ${r.acted.frameMs.toFixed(0)} ms`,
        r,
      );
    };

    await open("open", 0);
    await keystroke("first keystroke after opening");
    const before = readFileSync(paths[0], "utf8");
    await key("Ctrl+S of the modified document", "ctrl+s", "clean");
    if (readFileSync(paths[0], "utf8") === before)
      throw new Error("Ctrl+S wrote nothing");
    await open("open a second document", 1);
    await switchTo("switch to the first tab", 0);
    await keystroke("first keystroke after the switch");
    await switchTo("switch back to the second tab", 1);
    await keystroke("first keystroke after switching back");
    await key("Ctrl+End", "ctrl+End", "atEnd");
    await key("Ctrl+Home", "ctrl+Home", "atStart");
    const jump = await monitored(
      session,
      () => session.run(SCROLL_JUMP_SCRIPT),
      "always",
      null,
      700,
    );
    print("scroll bar jump to the middle", "", jump);
    const target = await session.run(VISIBLE_PARAGRAPH_SCRIPT);
    if (!target) throw new Error("no paragraph in view after the jump");
    const click = await monitored(
      session,
      () =>
        session.driver
          .actions({ async: true })
          .move({ origin: target.element })
          .click()
          .perform(),
      "always",
      null,
      700,
    );
    print("click far from the caret", "", click);
    await keystroke("first keystroke after the click");
  } finally {
    await session.close();
  }
}

const folder = mkdtempSync(join(tmpdir(), "vellux-typing-"));
try {
  for (const size of sizes) {
    if (blocking) await measureBlocking(folder, size);
    else await measureTyping(folder, size);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
