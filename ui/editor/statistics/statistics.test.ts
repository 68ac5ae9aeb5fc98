import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { Transform } from "@tiptap/pm/transform";
import { describe, expect, it } from "vitest";
import { createEditorCodec } from "../schema/editorSchema";
import type { DocumentStatistics } from "./documentStatistics";
import { READ_AT_ONCE_BELOW } from "../readingAhead";
import { createFormattedStatistics } from "./formattedStatistics";
import { createSourceStatistics } from "./sourceStatistics";
import { createTextCounter } from "./textCounts";
import { commonEnds } from "./textDifference";
import { utf8Length, utf8LengthAfterChange } from "./utf8Size";

const { parseEditorHtml, schema } = createEditorCodec();

// ---- The rules, written plainly: what the counters must agree with. ----

const WORD = /[\p{L}\p{M}\p{N}]+(?:['\u2019][\p{L}\p{M}\p{N}]+)*/gu;
const wordsOf = (text: string) => [...text.matchAll(WORD)].length;
const codePointsOf = (text: string) => [...text].length;
const lineFeedsOf = (text: string) => text.split("\n").length - 1;

function cursorOf(before: string, firstLine: number) {
  const lastLine = before.slice(before.lastIndexOf("\n") + 1);
  return { line: firstLine + lineFeedsOf(before), column: codePointsOf(lastLine) + 1 };
}

function inlineText(block: ProseMirrorNode, upTo = block.content.size): string {
  let text = "";
  block.forEach((child, offset) => {
    if (offset >= upTo) return;
    if (child.isText) text += child.text!.slice(0, upTo - offset);
    else if (child.type.name === "hardBreak") text += "\n";
  });
  return text;
}

function formattedByTheRules(doc: ProseMirrorNode, head: number): DocumentStatistics {
  const blocks: { node: ProseMirrorNode; pos: number; line: number }[] = [];
  let nextLine = 1;
  doc.descendants((node, pos) => {
    if (!node.isTextblock) return true;
    blocks.push({ node, pos, line: nextLine });
    nextLine += 1 + lineFeedsOf(inlineText(node));
    return false;
  });
  if (blocks.length === 0) return { lines: 1, words: 0, characters: 0, line: 1, column: 1 };
  const whole = blocks.map((block) => inlineText(block.node)).join("\n");
  const reference = blocks.filter((block) => block.pos < head).pop() ?? blocks[0];
  const offset = Math.min(Math.max(head - (reference.pos + 1), 0), reference.node.content.size);
  return {
    lines: nextLine - 1,
    words: wordsOf(whole),
    characters: codePointsOf(whole),
    ...cursorOf(inlineText(reference.node, offset), reference.line),
  };
}

function sourceByTheRules(text: string, cursor: number): DocumentStatistics {
  const lf = (value: string) => value.replace(/\r\n?/g, "\n");
  const whole = lf(text);
  return {
    lines: lineFeedsOf(whole) + 1,
    words: wordsOf(whole),
    characters: codePointsOf(whole),
    ...cursorOf(lf(text.slice(0, cursor)), 1),
  };
}

// ---- Cases ----

const CARET = "‸";

/** The document of `html` and the cursor where the caret mark stood (the end when there is none). */
function documentWithCursor(html: string): { doc: ProseMirrorNode; head: number } {
  const marked = parseEditorHtml(html);
  let head = -1;
  marked.descendants((node, pos) => {
    if (head === -1 && node.isText && node.text!.includes(CARET)) head = pos + node.text!.indexOf(CARET);
  });
  if (head === -1) return { doc: marked, head: marked.content.size };
  return { doc: new Transform(marked).delete(head, head + 1).doc, head };
}

const stats = (lines: number, words: number, characters: number, line: number, column: number) => ({
  lines,
  words,
  characters,
  line,
  column,
});

const FORMATTED: [name: string, html: string, expected: DocumentStatistics][] = [
  ["empty document", "<p></p>", stats(1, 0, 0, 1, 1)],
  ["two paragraphs", "<p>a</p><p>b‸</p>", stats(2, 2, 3, 2, 2)],
  ["a hard break", "<p>x<br>y‸</p>", stats(2, 2, 3, 2, 2)],
  ["code block after a heading", "<h1>Title</h1><pre><code>one\ntwo\nth‸ree</code></pre>", stats(4, 4, 19, 4, 3)],
  [
    "2 × 2 table",
    "<table><tbody><tr><th><p>a</p></th><th><p>b</p></th></tr><tr><td><p>c‸</p></td><td><p>d</p></td></tr></tbody></table>",
    stats(4, 4, 7, 3, 2),
  ],
  ["an emoji is one character", "<p>😀‸</p>", stats(1, 0, 1, 1, 2)],
  ["apostrophes join", "<p>it's don't l’été‸</p>", stats(1, 3, 16, 1, 17)],
  ["hyphens and points do not", "<p>e-mail 3.14</p>", stats(1, 4, 11, 1, 12)],
  ["a run of letters without spaces is one word", "<p>你好世界</p>", stats(1, 1, 4, 1, 5)],
  ["a combining accent is a character of its own", "<p>e\u0301te\u0301‸</p>", stats(1, 1, 5, 1, 6)],
  ["images are no text", '<p>ab<img src="x.png">cd</p>', stats(1, 1, 4, 1, 5)],
  [
    "list items and quotes",
    "<ul><li><p>one</p></li><li><p>t‸wo</p></li></ul><blockquote><p>q</p></blockquote>",
    stats(3, 3, 9, 2, 2),
  ],
  ["a rule between blocks adds nothing", "<p>a</p><hr><p>b</p>", stats(2, 2, 3, 2, 2)],
];

describe("formatted statistics", () => {
  it.each(FORMATTED)("%s", (_, html, expected) => {
    const { doc, head } = documentWithCursor(html);
    expect(createFormattedStatistics().statistics(doc, head)).toEqual(expected);
    expect(formattedByTheRules(doc, head)).toEqual(expected);
  });

  it("places the cursor between blocks in the block before it, or the first block", () => {
    const doc = parseEditorHtml("<hr><p>ab</p><hr><p>c</p>");
    const counter = createFormattedStatistics();
    // 0: before the first rule; 1: before the paragraph; 5: after "ab" and its end; 6: after the second rule.
    for (const head of [0, 1, 2, 4, 5, 6, 7, doc.content.size]) {
      expect(counter.statistics(doc, head), `head ${head}`).toEqual(formattedByTheRules(doc, head));
    }
    expect(counter.statistics(doc, 0)).toMatchObject({ line: 1, column: 1 });
    expect(counter.statistics(doc, 6)).toMatchObject({ line: 1, column: 3 });
  });
});

const SOURCE: [name: string, text: string, cursor: number, expected: DocumentStatistics][] = [
  ["empty text", "", 0, stats(1, 0, 0, 1, 1)],
  ["syntax counts", "# A\nb", 5, stats(2, 2, 5, 2, 2)],
  ["cursor in the first line", "# A\nb", 2, stats(2, 2, 5, 1, 3)],
  ["CR LF is one line end", "a\r\nb\rc", 6, stats(3, 3, 5, 3, 2)],
  ["cursor between CR and LF", "a\r\nb", 2, stats(2, 2, 3, 2, 1)],
  ["an emoji before the cursor is one column", "😀x", 2, stats(1, 1, 2, 1, 2)],
  ["a final line feed starts a line", "a\n", 2, stats(2, 1, 2, 2, 1)],
];

describe("source statistics", () => {
  it.each(SOURCE)("%s", (_, text, cursor, expected) => {
    expect(createSourceStatistics().statistics(text, cursor)).toEqual(expected);
    expect(sourceByTheRules(text, cursor)).toEqual(expected);
  });
});

// ---- The counters against the rules on text made to find their faults ----

/** A small random generator, so a failure can be repeated from its seed. */
function randomOf(seed: number) {
  let state = seed >>> 0 || 1;
  const next = () => {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) / 0x100000000;
  };
  return {
    next,
    below: (n: number) => Math.floor(next() * n),
    pick: <T>(items: readonly T[]): T => items[Math.floor(next() * items.length)],
  };
}

const PIECES = [
  "a",
  "Zé",
  "9",
  "'",
  "’",
  " ",
  "-",
  ".",
  "\n",
  "\r",
  "😀",
  "𝐀",
  "\u0301",
  "你",
  "\ud800",
  "\udc00",
  "''",
  "x'y",
  "l’été",
];

function randomText(random: ReturnType<typeof randomOf>, pieces: number): string {
  let text = "";
  for (let i = 0; i < pieces; i += 1) text += random.pick(PIECES);
  return text;
}

describe("text counting", () => {
  it("counts words and characters as the word pattern and the code points do", () => {
    const random = randomOf(7);
    const counter = createTextCounter();
    for (let round = 0; round < 400; round += 1) {
      const text = randomText(random, random.below(40));
      const counts = counter.count(text);
      expect(counts.words, JSON.stringify(text)).toBe(wordsOf(text));
      expect(counts.codePoints, JSON.stringify(text)).toBe(codePointsOf(text));
      expect(counts.lineFeeds).toBe(lineFeedsOf(text));
    }
  });

  it("counts the UTF-8 size of any stretch as the text encoder writes it", () => {
    const random = randomOf(13);
    const encoder = new TextEncoder();
    for (let round = 0; round < 300; round += 1) {
      // Stretches of plain text of every length around the one the count skips, between other characters.
      let text = "";
      for (let piece = random.below(12); piece > 0; piece -= 1) {
        text +=
          "a".repeat(random.below(3) === 0 ? random.below(400) : random.below(40)) +
          randomText(random, random.below(4));
      }
      const from = random.below(text.length + 1);
      const to = from + random.below(text.length - from + 1);
      expect(utf8Length(text, from, to), JSON.stringify([text, from, to])).toBe(
        encoder.encode(text.slice(from, to)).length,
      );
    }
  });

  it("finds the changed middle and its UTF-8 size without cutting a surrogate pair", () => {
    const random = randomOf(11);
    const encoder = new TextEncoder();
    let before = randomText(random, 3000);
    for (let round = 0; round < 200; round += 1) {
      const at = random.below(before.length + 1);
      const removed = random.below(4) === 0 ? random.below(200) : random.below(3);
      const after = before.slice(0, at) + randomText(random, random.below(3)) + before.slice(at + removed);
      const { start, end } = commonEnds(before, after);
      expect(before.slice(0, start)).toBe(after.slice(0, start));
      expect(before.slice(before.length - end)).toBe(after.slice(after.length - end));
      expect(start + end).toBeLessThanOrEqual(Math.min(before.length, after.length));
      expect(utf8LengthAfterChange(before, utf8Length(before), after)).toBe(encoder.encode(after).length);
      before = after;
    }
  });
});

describe("counting a document just opened ahead", () => {
  const many = (count: number) =>
    parseEditorHtml(Array.from({ length: count }, (_, i) => `<p>block ${i} it's here</p>`).join(""));

  it("counts it in slices, then gives what a count from scratch gives and reads an edit at once", () => {
    const doc = many(READ_AT_ONCE_BELOW + 500);
    const counter = createFormattedStatistics();
    expect(counter.countsMany(doc)).toBe(true);
    let slices = 1;
    // A deadline already past: each slice does the least it does.
    while (!counter.countAhead(doc, 0)) slices += 1;
    expect(slices).toBeGreaterThan(10);
    expect(counter.countsMany(doc)).toBe(false);
    expect(counter.statistics(doc, 5)).toEqual(formattedByTheRules(doc, 5));
    const edited = new Transform(doc).replaceWith(3, 3, schema.text("typed ")).doc;
    expect(counter.countsMany(edited)).toBe(false);
    expect(counter.countsMany(many(READ_AT_ONCE_BELOW - 1))).toBe(false);
  });
});

describe("counting again after edits", () => {
  it("gives what a count from scratch gives, for formatted documents", () => {
    const random = randomOf(3);
    const start = parseEditorHtml(
      "<h1>Title</h1><p>one two</p><ul><li><p>a</p></li><li><p>b<br>c</p></li></ul><hr>" +
        "<pre><code>x\ny</code></pre><table><tbody><tr><td><p>c1</p></td><td><p>c2</p></td></tr></tbody></table>" +
        "<blockquote><p>it's</p></blockquote>" +
        "<p>p</p>".repeat(30),
    );
    const counter = createFormattedStatistics();
    const history: ProseMirrorNode[] = [start];
    let doc = start;
    for (let step = 0; step < 300; step += 1) {
      const kind = random.below(6);
      const tr = new Transform(doc);
      const at = random.below(doc.content.size + 1);
      try {
        if (kind === 0)
          tr.replaceWith(at, at, schema.text(randomText(random, 1 + random.below(3)).replace(/[\r\n]/g, " ")));
        else if (kind === 1) tr.insert(at, schema.nodes.hardBreak.create());
        else if (kind === 2) tr.split(at);
        else if (kind === 3) tr.delete(at, Math.min(doc.content.size, at + random.below(12)));
        else if (kind === 4) tr.insert(at, schema.nodes.paragraph.create(null, schema.text("new block")));
        else doc = history[random.below(history.length)];
      } catch {
        // A step that does not fit the document here: try another one.
      }
      if (kind !== 5) doc = tr.doc;
      history.push(doc);
      const head = random.below(doc.content.size + 1);
      expect(counter.statistics(doc, head), `step ${step}`).toEqual(formattedByTheRules(doc, head));
    }
  });

  it("gives what a count from scratch gives, for source texts longer than a run", () => {
    const random = randomOf(5);
    // Carriage returns are counted another way (the table has them); long lines make most line ends
    // the end of a run.
    const noReturns = (value: string) => value.replaceAll("\r", "");
    const line = () => noReturns(randomText(random, random.below(1000))).replaceAll("\n", "") + "\n";
    let text = "";
    while (text.length < 20_000) text += line();
    const counter = createSourceStatistics();
    for (let step = 0; step < 100; step += 1) {
      // Edits at line ends often, where the runs are cut.
      const lineEnd = random.below(2) === 0 ? text.indexOf("\n", random.below(text.length)) : -1;
      const at = lineEnd === -1 ? random.below(text.length + 1) : lineEnd + random.below(2);
      const removed = random.below(5) === 0 ? random.below(5000) : random.below(4);
      const inserted =
        random.below(8) === 0 ? line().repeat(random.below(10)) : noReturns(randomText(random, random.below(4)));
      text = text.slice(0, at) + inserted + text.slice(at + removed);
      for (const cursor of [random.below(text.length + 1), text.length]) {
        expect(counter.statistics(text, cursor), `step ${step}`).toEqual(sourceByTheRules(text, cursor));
      }
    }
  });
});
