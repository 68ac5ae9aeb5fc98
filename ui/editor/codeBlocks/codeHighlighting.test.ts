import { type Node as ProseMirrorNode } from "@tiptap/pm/model";
import { EditorState, TextSelection, type Transaction } from "@tiptap/pm/state";
import { EditorView } from "@tiptap/pm/view";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createTestSession } from "../../testing/editorDocument";
import { stubLayoutForEditor } from "../../testing/noLayout";
import { createEditorSchema } from "../schema/editorSchema";
import {
  codeHighlightingKey,
  COLOURED_AT_ONCE,
  createCodeHighlightingPlugin,
  DEFERRED_DELAY_MS,
} from "./codeHighlighting";
import { tokenizeCode } from "./tokenizeCode";

const schema = createEditorSchema();
const { paragraph, codeBlock, bulletList, listItem, doc: docType } = schema.nodes;
const code = (language: string, text: string) => codeBlock.create({ language }, text ? schema.text(text) : null);
const para = (text: string) => paragraph.create(null, schema.text(text));

/** The tokenizer, counting the texts it is asked to tokenize. */
function countingTokenizer() {
  const texts: string[] = [];
  const tokenize: typeof tokenizeCode = (language, text, base) => {
    texts.push(text);
    return tokenizeCode(language, text, base);
  };
  return { texts, tokenize };
}

/** The colours as ranges with their class, in a fixed order. */
const coloured = (state: EditorState) =>
  (codeHighlightingKey.getState(state)?.decorations.find() ?? [])
    .map((d) => `${d.from}-${d.to} ${(d as unknown as { type: { attrs: { class: string } } }).type.attrs.class}`)
    .sort();

/** What a state freshly made for the same document colours. */
const freshly = (doc: ProseMirrorNode) =>
  coloured(EditorState.create({ doc, plugins: [createCodeHighlightingPlugin()] }));

function stateOf(blocks: ProseMirrorNode[], tokenize = tokenizeCode, deferAbove?: number) {
  return EditorState.create({
    doc: docType.create(null, blocks),
    plugins: [createCodeHighlightingPlugin({ tokenize, deferAbove })],
  });
}

/** Where a text starts in the document. */
function find(doc: ProseMirrorNode, text: string): number {
  let at = -1;
  doc.descendants((node, pos) => {
    if (at < 0 && node.isText && node.text!.includes(text)) at = pos + node.text!.indexOf(text);
  });
  return at;
}

/** Every token of every code block, as colouring all at once gives them. */
function everyColour(doc: ProseMirrorNode): string[] {
  const expected: string[] = [];
  doc.descendants((node, pos) => {
    if (node.type === codeBlock) {
      for (const t of tokenizeCode(node.attrs.language as string, node.textContent, pos + 1)) {
        expected.push(`${t.from}-${t.to} ${t.className}`);
      }
    }
  });
  return expected.sort();
}

describe("colouring code blocks", () => {
  it("colours each code block by its language, nested blocks too, and nothing else", () => {
    const state = stateOf([
      para("const not = 'code';"),
      code("JS", "const a = 'return'; // 1"),
      code("python", "def f(): return 1"),
      bulletList.create(null, listItem.create(null, [para("item"), code("sh", "echo $HOME # done")])),
      code("js", ""),
    ]);
    const expected = everyColour(state.doc);
    expect(expected.length).toBeGreaterThan(6);
    expect(coloured(state)).toEqual(expected);
  });

  it("colours many code blocks from the caret on at once and the rest a slice at a time, as all at once would", () => {
    vi.useFakeTimers();
    const blocks = Array.from({ length: 3 * COLOURED_AT_ONCE }, (_, i) => [
      para(`p ${i}`),
      code("js", `let v${i} = ${i};`),
    ]);
    const view = new EditorView(document.createElement("div"), { state: stateOf(blocks.flat()) });
    const all = everyColour(view.state.doc);
    const first = coloured(view.state);
    expect(first.length).toBeGreaterThan(0);
    expect(first.length).toBeLessThan(all.length / 4);
    const firstCode = find(view.state.doc, "let v0 ");
    expect(first).toContain(`${firstCode}-${firstCode + 3} cm-keyword`);
    // Typing while slices are left colours the touched block at once, and the slices carry on.
    view.dispatch(view.state.tr.insertText("x", find(view.state.doc, "let v3000") + 4));
    let slices = 0;
    while (codeHighlightingKey.getState(view.state)!.later.length > 0 && slices < 100) {
      vi.advanceTimersByTime(1);
      slices += 1;
    }
    expect(slices).toBeGreaterThan(2);
    expect(coloured(view.state)).toEqual(everyColour(view.state.doc));
    view.destroy();
    vi.useRealTimers();
  });

  it("tokenizes again only the code block an edit touched, and ends where a fresh start would", () => {
    const { texts, tokenize } = countingTokenizer();
    let state = stateOf(
      [para("intro"), code("js", "let a = 1;"), para("middle"), code("json", '{"k": true}')],
      tokenize,
    );
    texts.length = 0;
    const steps: ((s: EditorState) => Transaction)[] = [
      (s) => s.tr.insertText("x", find(s.doc, "intro")),
      (s) => s.tr.insertText(" return", find(s.doc, "1;") + 2),
      (s) => s.tr.delete(find(s.doc, "let"), find(s.doc, "let") + 4),
      (s) => s.tr.setNodeMarkup(find(s.doc, '{"k"') - 1, undefined, { language: "plaintext" }),
      (s) => s.tr.split(find(s.doc, "= 1")),
      (s) => s.tr.delete(find(s.doc, "middle") - 1, find(s.doc, '{"k"') + 1),
      (s) => s.tr.setSelection(TextSelection.create(s.doc, 2)),
    ];
    const touched: number[] = [];
    for (const step of steps) {
      const before = texts.length;
      state = state.apply(step(state));
      touched.push(texts.length - before);
      expect(coloured(state)).toEqual(freshly(state.doc));
    }
    // Typing in a paragraph and moving the selection tokenize nothing; a split block is two blocks.
    expect(touched).toEqual([0, 1, 1, 1, 2, 1, 0]);
  });

  it("colours a long block after a pause in typing, its old colours moving with the text meanwhile", () => {
    vi.useFakeTimers();
    const { texts, tokenize } = countingTokenizer();
    const long = "let x = 1;\n".repeat(20);
    const view = new EditorView(document.createElement("div"), {
      state: stateOf([para("p"), code("js", long), code("js", "let short;")], tokenize, 100),
    });
    texts.length = 0;
    view.dispatch(view.state.tr.insertText('"', find(view.state.doc, "let") + 3));
    view.dispatch(view.state.tr.insertText("var y; ", find(view.state.doc, "let")));
    // A short block is coloured at once as always.
    view.dispatch(view.state.tr.insertText("1", find(view.state.doc, "short;") + 6));
    expect(texts).toEqual(["let short;1"]);
    expect(codeHighlightingKey.getState(view.state)?.stale).toHaveLength(1);
    const mapped = coloured(view.state);
    expect(mapped.length).toBeGreaterThan(40);
    expect(mapped).not.toEqual(freshly(view.state.doc));
    vi.advanceTimersByTime(DEFERRED_DELAY_MS + 10);
    expect(texts).toHaveLength(2);
    expect(codeHighlightingKey.getState(view.state)?.stale).toHaveLength(0);
    expect(coloured(view.state)).toEqual(freshly(view.state.doc));
    view.destroy();
  });
});

describe("colouring a long code block", () => {
  it("colours only the part around the caret, and follows the caret without tokenizing again", () => {
    const { texts, tokenize } = countingTokenizer();
    const line = "let x = 1; // note\n";
    let state = stateOf([para("p"), code("js", line.repeat(4000))], tokenize, 1000);
    const blockStart = find(state.doc, "let");
    const span = () => {
      const found = codeHighlightingKey.getState(state)!.decorations.find();
      return [Math.min(...found.map((d) => d.from)) - blockStart, Math.max(...found.map((d) => d.to)) - blockStart];
    };
    // Away from the caret the start of the block is coloured.
    const [startFrom, startTo] = span();
    expect(startFrom).toBe(0);
    expect(startTo).toBeLessThan(20_000);
    expect(texts).toHaveLength(1);
    const caret = blockStart + 50_000;
    state = state.apply(state.tr.setSelection(TextSelection.create(state.doc, caret)));
    const [from, to] = span();
    expect(from).toBeGreaterThan(35_000);
    expect(to).toBeLessThan(65_000);
    expect(texts).toHaveLength(1);
    // What is coloured is what a fresh start with the caret there colours.
    expect(coloured(state)).toEqual(
      coloured(
        EditorState.create({
          doc: state.doc,
          selection: state.selection,
          plugins: [createCodeHighlightingPlugin({ deferAbove: 1000 })],
        }),
      ),
    );
  });
});

describe("colours in the editor", () => {
  it("shows a loaded document's code in colour, and its HTML holds no colours", () => {
    stubLayoutForEditor();
    const { session } = createTestSession();
    document.body.append(session.editor.view.dom);
    session.setEditorHtml('<p>const</p><pre><code class="language-ts">const a: never = "x";</code></pre>');
    const classes = [...session.editor.view.dom.querySelectorAll("pre [class^=cm-]")].map(
      (span) => `${span.className} ${span.textContent}`,
    );
    expect(classes).toEqual(["cm-keyword const", "cm-keyword never", 'cm-string "x"']);
    expect(session.getEditorHtml()).not.toContain("cm-");
    session.editor.destroy();
  });
});

afterEach(() => {
  vi.useRealTimers();
});
