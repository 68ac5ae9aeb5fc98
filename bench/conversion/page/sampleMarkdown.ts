// A deterministic Markdown document of about the requested size: headings, paragraphs with inline
// formatting and links, bullet, ordered and task lists, quotes, tables and fenced code, in the
// proportions of ordinary notes and documentation.

const WORDS = (
  "the editor keeps every document on the local disk and writes Markdown only when asked lorem ipsum " +
  "dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore et dolore magna"
).split(" ");

function rng(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

export function sampleMarkdown(targetBytes: number, seed = 1): string {
  const random = rng(seed);
  const pick = <T,>(items: readonly T[]) => items[Math.floor(random() * items.length)];
  const words = (n: number) => Array.from({ length: n }, () => pick(WORDS)).join(" ");
  const sentence = () => {
    const parts = [words(4 + Math.floor(random() * 8))];
    const r = random();
    if (r < 0.2) parts.push(`**${words(2)}**`);
    else if (r < 0.35) parts.push(`*${words(2)}*`);
    else if (r < 0.45) parts.push(`\`${pick(WORDS)}()\``);
    else if (r < 0.55) parts.push(`[${words(2)}](https://example.com/${pick(WORDS)})`);
    parts.push(words(3 + Math.floor(random() * 6)) + ".");
    return parts.join(" ");
  };
  const paragraph = () => Array.from({ length: 2 + Math.floor(random() * 4) }, sentence).join(" ");

  const blocks: string[] = [];
  let size = 0;
  let section = 0;
  while (size < targetBytes) {
    let block: string;
    const r = random();
    if (blocks.length % 12 === 0) block = `${"#".repeat(1 + (section++ % 3))} ${words(3)} ${section}`;
    else if (r < 0.5) block = paragraph();
    else if (r < 0.62) block = Array.from({ length: 3 + Math.floor(random() * 4) }, () => `- ${sentence()}`).join("\n");
    else if (r < 0.7) block = Array.from({ length: 3 }, (_, i) => `${i + 1}. ${sentence()}`).join("\n");
    else if (r < 0.76) block = Array.from({ length: 3 }, () => `- [${random() < 0.5 ? "x" : " "}] ${words(5)}`).join("\n");
    else if (r < 0.82) block = `> ${paragraph()}`;
    else if (r < 0.9)
      block = [`| ${words(1)} | ${words(1)} | ${words(1)} |`, "| --- | --- | --- |", ...Array.from({ length: 4 }, () => `| ${words(2)} | ${words(1)} | ${words(3)} |`)].join("\n");
    else block = ["```ts", ...Array.from({ length: 5 }, () => `const ${pick(WORDS)} = ${Math.floor(random() * 100)}; // ${words(3)}`), "```"].join("\n");
    blocks.push(block);
    size += block.length + 2;
  }
  return blocks.join("\n\n") + "\n";
}
