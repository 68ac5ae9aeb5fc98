import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";

// For tests: real-world Markdown files, taken from the installed packages.

export interface CorpusOptions {
  /** File names to take. */
  files: RegExp;
  /** How many folders deep below node_modules to look. */
  depth: number;
  maxBytes: number;
  /** At most this many, spread evenly over what was found (the same every run). */
  limit?: number;
}

export function collectedMarkdown({ files, depth, maxBytes, limit }: CorpusOptions): { name: string; text: string }[] {
  const root = join(__dirname, "../../node_modules");
  const found: { name: string; text: string }[] = [];
  const visit = (dir: string, level: number) => {
    for (const entry of readdirSync(dir).sort()) {
      const path = join(dir, entry);
      const stat = statSync(path);
      if (files.test(entry) && stat.isFile() && stat.size < maxBytes) {
        found.push({ name: path.slice(root.length + 1), text: readFileSync(path, "utf8") });
      } else if (level < depth && !entry.startsWith(".") && stat.isDirectory()) {
        visit(path, level + 1);
      }
    }
  };
  visit(root, 0);
  if (limit === undefined) return found;
  const step = Math.max(1, Math.floor(found.length / limit));
  return found.filter((_, i) => i % step === 0).slice(0, limit);
}
