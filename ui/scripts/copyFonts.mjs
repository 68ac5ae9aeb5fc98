// Copies the Liberation fonts the PDF export embeds from the system's fonts-liberation package.
import { copyFileSync, existsSync, mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const target = join(dirname(fileURLToPath(import.meta.url)), "..", "assets", "fonts");
const sources = ["/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"];
const families = ["Serif", "Mono"];
const styles = ["Regular", "Bold", "Italic", "BoldItalic"];

mkdirSync(target, { recursive: true });
for (const family of families) {
  for (const style of styles) {
    const name = `Liberation${family}-${style}.ttf`;
    const source = sources.map((folder) => join(folder, name)).find((path) => existsSync(path));
    if (!source) {
      console.error(`copyFonts: ${name} is missing; install the fonts-liberation package (scripts/setup).`);
      process.exit(1);
    }
    copyFileSync(source, join(target, name));
  }
}
