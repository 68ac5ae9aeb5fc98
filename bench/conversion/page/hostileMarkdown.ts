// Documents of hostile shape: long runs of delimiters, deep nesting, huge lines, blocks and tables.
// Each must open and take keystrokes like an ordinary document of its size.

const nestedList = (depth: number) =>
  Array.from({ length: depth }, (_, i) => `${"  ".repeat(i)}- item ${i}`).join(
    "\n",
  ) + "\n";

const nestedQuotes = (depth: number) =>
  Array.from(
    { length: depth },
    (_, i) => `${"> ".repeat(i + 1)}line ${i}`,
  ).join("\n") + "\n";

const codeLines = (bytes: number) => {
  const lines: string[] = [];
  for (let size = 0, i = 0; size < bytes; i += 1) {
    const line = `const value${i} = compute(${i}, "text of line ${i}"); // a comment on line ${i}`;
    lines.push(line);
    size += line.length + 1;
  }
  return lines.join("\n");
};

const SENTENCE =
  "The quick brown fox jumps over the lazy dog, and *the* editor keeps `every` word. ";

/** One paragraph of about `bytes`: one line, or lines of about 80 characters. */
const paragraph = (bytes: number, lines: boolean) =>
  (lines
    ? (SENTENCE + "\n").repeat(Math.ceil(bytes / 85))
    : SENTENCE.repeat(Math.ceil(bytes / 84))
  ).trimEnd() + "\n";

const table = (rows: number, columns: number) =>
  [
    "| " +
      Array.from({ length: columns }, (_, i) => `h${i}`).join(" | ") +
      " |",
    "|" + "---|".repeat(columns),
    ...Array.from(
      { length: rows },
      (_, r) =>
        "| " +
        Array.from({ length: columns }, (_, c) => `${r}.${c}`).join(" | ") +
        " |",
    ),
  ].join("\n") + "\n";

/** About `bytes` of Markdown that is mostly one table of data rows, after a heading and a paragraph. */
const tableDocument = (bytes: number) => {
  const intro =
    "# Measurements\n\nThe rows below are the readings of one day.\n\n";
  const header = "| id | time | value | note |\n|---|---|---|---|\n";
  const rows: string[] = [];
  for (let r = 0, size = intro.length + header.length; size < bytes; r += 1) {
    const row = `| ${r} | 12:${String(r % 60).padStart(2, "0")} | ${(r * 0.37).toFixed(2)} | reading ${r % 7} |`;
    rows.push(row);
    size += row.length + 1;
  }
  return intro + header + rows.join("\n") + "\n";
};

/** A paragraph of about `bytes` whose words carry emphasis, strong text and code inside them. */
const denseFormatting = (bytes: number) =>
  "snake*case* **bold**er and un*usual*ly `code`d (*x*) a**b**c, "
    .repeat(Math.ceil(bytes / 62))
    .trimEnd() + "\n";

/** The hostile documents by name. */
export const HOSTILE_MARKDOWN: Record<string, () => string> = {
  "50k *": () => "*".repeat(50_000) + "\n",
  "25k * a 25k *": () => "*".repeat(25_000) + "a" + "*".repeat(25_000) + "\n",
  "25k a*": () => "a*".repeat(25_000) + "\n",
  "25k *a": () => "*a".repeat(25_000) + "\n",
  "50k _": () => "_".repeat(50_000) + "\n",
  "25k _ a 25k _": () => "_".repeat(25_000) + "a" + "_".repeat(25_000) + "\n",
  "25k a_": () => "a_".repeat(25_000) + "\n",
  "lines of * a *": () =>
    ("*".repeat(2_500) + "a" + "*".repeat(2_500) + "\n").repeat(10),
  "50k [": () => "[".repeat(50_000) + "\n",
  "50k ]": () => "]".repeat(50_000) + "\n",
  "50k (": () => "(".repeat(50_000) + "\n",
  "30k [ x 30k ] (y)": () =>
    "[".repeat(30_000) + "x" + "]".repeat(30_000) + "(y)\n",
  "30k [ x 30k ]": () => "[".repeat(30_000) + "x" + "]".repeat(30_000) + "\n",
  "30k ![ x 30k ] (y)": () =>
    "![".repeat(30_000) + "x" + "]".repeat(30_000) + "(y)\n",
  "25k [x](": () => "[x](".repeat(25_000) + "\n",
  "25k [x]": () => "[x]".repeat(25_000) + "\n",
  "25k [](y)": () => "[](y)".repeat(25_000) + "\n",
  "20k [a](b)": () => "[a](b) ".repeat(20_000) + "\n",
  "[x]( 50k (": () => "[x](" + "(".repeat(50_000) + "\n",
  "25k [*": () => "[*".repeat(25_000) + "\n",
  "25k *[": () => "*[".repeat(25_000) + "\n",
  "12k [*[_": () => "[*[_".repeat(12_500) + "\n",
  "25k [`": () => "[`".repeat(25_000) + "\n",
  "50k `": () => "`".repeat(50_000) + "\n",
  "50k ` x": () => "`".repeat(50_000) + " x\n",
  "25k `a": () => "`a".repeat(25_000) + "\n",
  "backtick runs 1..300": () =>
    Array.from({ length: 300 }, (_, i) => "`".repeat(i + 1)).join("a") + "\n",
  "50k <": () => "<".repeat(50_000) + "\n",
  "25k <a": () => "<a".repeat(25_000) + "\n",
  "25k <a ": () => "<a ".repeat(25_000) + "\n",
  "50k \\": () => "\\".repeat(50_000) + "\n",
  "25k a~": () => "a~".repeat(25_000) + "\n",
  "25k ~~a": () => "~~a".repeat(25_000) + "\n",
  "a 50k ~": () => "a" + "~".repeat(50_000) + "\n",
  "12k ~~a~~ b": () => "~~a~~ b ".repeat(12_500) + "\n",
  "20k https://a.b": () => "https://a.b/c ".repeat(20_000) + "\n",
  "20k www.a": () => "www.a ".repeat(20_000) + "\n",
  "20k a@b.c": () => "a@b.c ".repeat(20_000) + "\n",
  "50k &": () => "&".repeat(50_000) + "\n",
  "50k >": () => ">".repeat(50_000) + " deep\n",
  "quotes 3000 deep": () => "> ".repeat(3000) + "deep\n",
  "quote lines 3000 deep": () => nestedQuotes(3000),
  "lists nested 400 deep": () => nestedList(400),
  "lists nested 1000 deep": () => nestedList(1000),
  "lists nested 5000 deep": () => nestedList(5000),
  "5000 - on a line": () => "- ".repeat(5000) + "x\n",
  "5000 1. on a line": () => "1. ".repeat(5000) + "x\n",
  "1 MB line": () => paragraph(1_000_000, false),
  "10 MB line": () => paragraph(10_000_000, false),
  "10 MB paragraph": () => paragraph(10_000_000, true),
  "1 MB code block": () => "```js\n" + codeLines(1_000_000) + "\n```\n",
  "10 MB code block": () => "```js\n" + codeLines(10_000_000) + "\n```\n",
  "table 10k rows": () => table(10_000, 3),
  "table 100k rows": () => table(100_000, 3),
  "1 MB table document": () => tableDocument(1_000_000),
  "10 MB table document": () => tableDocument(10_000_000),
  "50 KB dense formatting": () => denseFormatting(50_000),
  "table 1000 columns": () => table(20, 1000),
};
