// A text with every form the pipelines handle, run through them while the program is idle: the
// script engine compiles and optimises code only as it runs, so the first large document opened
// would otherwise pay for compiling the pipelines as well (about a third of the time in the app).

function warmUpSection(n: number): string {
  return [
    `# Heading ${n}`,
    `A paragraph with *emphasis*, **strong** text, \`code\`, a [link](https://example.com/${n} "title") and ~~struck~~ words ${n}.`,
    `## Part ${n}\n\nLine one  \nline two with <https://auto.example/${n}>, www.example.org and snake_case.`,
    `- item ${n}\n- item *two*\n  - nested item\n- [link](x${n}.md)`,
    `1. first ${n}\n2. second\n3. third`,
    `- [ ] open task ${n}\n- [x] done task`,
    `> quoted **text** ${n}\n>\n> - in a quote`,
    "```js\nconst value = " + n + ";\n```",
    `| name | value |\n| --- | :-: |\n| ${n} | *cell* |\n| b | \`c\` |`,
    "---",
    `![image ${n}](picture-${n}.png)`,
  ].join("\n\n");
}

/** Texts to warm up with, one per idle step. */
export function warmUpTexts(steps = 12, sectionsPerStep = 6): string[] {
  return Array.from(
    { length: steps },
    (_, step) =>
      Array.from({ length: sectionsPerStep }, (_, i) => warmUpSection(step * sectionsPerStep + i)).join("\n\n") + "\n",
  );
}

/** The top-level blocks of the pipeline's HTML (one per line start), as the page sends them. */
export function topLevelBlocksOf(html: string): string[] {
  return html.split(/\n(?=<(?:h[1-6]|p|ul|ol|blockquote|pre|table|hr|img)\b)/);
}
