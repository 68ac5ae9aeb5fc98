// Documents of hostile shape: long runs of delimiters, deep nesting, one huge code block. Each must
// open and take keystrokes like an ordinary document of its size.

const nestedList = (depth: number) =>
  Array.from({ length: depth }, (_, i) => `${"  ".repeat(i)}- item ${i}`).join("\n") + "\n";

const codeLines = (bytes: number) => {
  const lines: string[] = [];
  for (let size = 0, i = 0; size < bytes; i += 1) {
    const line = `const value${i} = compute(${i}, "text of line ${i}"); // a comment on line ${i}`;
    lines.push(line);
    size += line.length + 1;
  }
  return lines.join("\n");
};

/** The hostile documents by name. */
export const HOSTILE_MARKDOWN: Record<string, () => string> = {
  "50k *": () => "*".repeat(50_000) + "\n",
  "25k * a 25k *": () => "*".repeat(25_000) + "a" + "*".repeat(25_000) + "\n",
  "25k a*": () => "a*".repeat(25_000) + "\n",
  "50k [": () => "[".repeat(50_000) + "\n",
  "50k `": () => "`".repeat(50_000) + "\n",
  "50k _": () => "_".repeat(50_000) + "\n",
  "25k _ a 25k _": () => "_".repeat(25_000) + "a" + "_".repeat(25_000) + "\n",
  "lines of * a *": () => ("*".repeat(2_500) + "a" + "*".repeat(2_500) + "\n").repeat(10),
  "lists nested 400 deep": () => nestedList(400),
  "1 MB code block": () => "```js\n" + codeLines(1_000_000) + "\n```\n",
};
