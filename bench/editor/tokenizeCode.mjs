#!/usr/bin/env node
// Code block highlighting: the time tokenizeCode takes, per language, on a 1 MB block of ordinary code
// in that language and on 1 MB texts that take quadratic (or worse) time for a plain regular-expression
// tokenizer (unclosed comments, strings and links, long words and runs of white space or dashes).
// Prints the median of a few runs, in milliseconds.
//   node bench/editor/tokenizeCode.mjs [size in KB, default 1024] [runs, default 5]
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const uiRequire = createRequire(join(root, "ui/package.json"));
const { runnerImport } = await import(uiRequire.resolve("vite"));
const { module: tokenizer } = await runnerImport(
  join(root, "ui/editor/codeBlocks/tokenizeCode.ts"),
);

const size = Number(process.argv[2] ?? 1024) * 1024;
const runs = Number(process.argv[3] ?? 5);

/** `piece` repeated to exactly `size` code units. */
const repeated = (piece, length = size) =>
  piece.repeat(Math.ceil(length / piece.length)).slice(0, length);

const ORDINARY = {
  javascript: `import { readFile } from "node:fs/promises";\n/* Totals per customer. */\nexport async function totals(path) {\n  const rows = JSON.parse(await readFile(path, 'utf8'));\n  let sum = 0;\n  for (const row of rows) {\n    if (row.amount > 10.5) sum += row.amount; // large ones only\n    else console.log(\`small: \${row.id}\`);\n  }\n  return { sum, count: rows.length };\n}\n\n`,
  typescript: `interface Row { readonly id: string; amount: number }\n/* Totals per customer. */\nexport async function totals(rows: Row[]): Promise<number> {\n  let sum = 0;\n  for (const row of rows) {\n    if (row.amount > 10.5) sum += row.amount; // large ones only\n    else throw new Error(\`small: \${row.id}\` as unknown as string);\n  }\n  return sum;\n}\n\n`,
  json: `{\n  "id": "c-1042",\n  "name": "Ada \\"the\\" Lovelace",\n  "amount": -12.5e3,\n  "active": true,\n  "tags": ["a", "b", null],\n  "address": { "city": "London", "zip": "N1 9GU" }\n},\n`,
  html: `<section class="card" data-id="42">\n  <h2 id="title">Totals</h2>\n  <p>Sum of <em>large</em> amounts: <span class="sum">1,024</span></p>\n  <a href="/customers?page=2" target="_blank">next</a>\n</section>\n`,
  css: `/* Cards */\n.card { color: #333; padding: 4px 8px; }\n#title{font-weight:bold;margin:0 0 1em}\n.sum, .card > p { background-color: #f0f0f0ff; }\n@media (max-width: 600px) { .card { padding: 0; } }\n`,
  bash: `#!/usr/bin/env bash\n# Totals per customer\nfor file in "$DATA"/*.csv; do\n  if grep -q 'large' "$file"; then\n    echo "\${file}: $(awk -F, '{ s += $2 } END { print s }' "$file")" # sum\n  fi\ndone\n`,
  sql: `-- Totals per customer\nSELECT c.name, SUM(o.amount) AS total\nFROM customers c\nLEFT JOIN orders o ON o.customer_id = c.id\nWHERE o.amount > 10.5 AND c.city = 'London'\nGROUP BY c.name ORDER BY total DESC LIMIT 20;\n`,
  yaml: `# Service settings\nservice:\n  name: "totals"\n  replicas: 3\n  enabled: yes\n  - path: '/data'\n    read_only: true # for now\n  env:\n    LOG_LEVEL: info\n`,
  markdown: `# Totals\n\nThe sum of \`large\` amounts, see [the report](https://example.com/report).\n\n- first item\n* second item with **bold** text\n\n## Notes\n\nPlain text, a second line.\n\n`,
};

// Plain text and Mermaid have no rules.
const highlighted = Object.keys(ORDINARY);

const HOSTILE = {
  "unclosed /*": repeated("/* a "),
  'many "': repeated('"'),
  "' then text": "'" + repeated("ab ", size - 1),
  'unclosed "\\"': repeated('"\\'),
  "'\\a escapes": "'" + repeated("\\a", size - 1),
  "long word": repeated("a"),
  "long word, no =": " " + repeated("a-", size - 1),
  spaces: repeated(" "),
  "spaces then #": repeated(" \t", size - 1) + "#",
  "blank lines": repeated("\n"),
  dashes: repeated("-"),
  "dash space": repeated("- "),
  "many [": repeated("["),
  "many [a](": repeated("[a]("),
  "many `a": repeated("`a\n"),
};

function medianMs(language, text) {
  const times = [];
  for (let run = 0; run < runs; run += 1) {
    const started = performance.now();
    tokenizer.tokenizeCode(language, text);
    times.push(performance.now() - started);
  }
  return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
}

const row = (label, cells) =>
  console.log(
    label.padEnd(18) + cells.map((cell) => cell.padStart(11)).join(""),
  );
row(`${size / 1024} KB`, highlighted);
row(
  "ordinary code",
  highlighted.map((language) =>
    medianMs(language, repeated(ORDINARY[language])).toFixed(1),
  ),
);
for (const [name, text] of Object.entries(HOSTILE)) {
  row(
    name,
    highlighted.map((language) => medianMs(language, text).toFixed(1)),
  );
}
