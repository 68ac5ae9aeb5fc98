import type { PhrasingContent, Root } from "mdast";
import { describe, expect, it } from "vitest";
import { createEditorCodec } from "../schema/editorSchema";
import { readWithRemark, writeHtml } from "./markdownToHtml";
import { flattenRepeatedFormatting } from "./repeatedFormatting";

const { parseEditorHtml, serializeEditorDoc } = createEditorCodec();
const editorHtml = (html: string) => serializeEditorDoc(parseEditorHtml(html));

describe("emphasis inside emphasis of its own kind", () => {
  it.each([
    "*a *b* c* and _d _e_ f_",
    "**a **b** c** ****g****",
    "~~a ~~b~~ c~~",
    "*a **b *c **d** e* f** g* h",
    "***a** b*, **x `code` [l *i* k](u) y**",
    "**a  \nb **c  \nd** e**",
    "*" + "*_".repeat(20) + "a" + "_*".repeat(20) + "*",
    "*".repeat(41) + "a" + "*".repeat(40),
    "- *a *b* c*\n\n> **a **b** c**\n\n| *t *u* v* |\n| - |\n",
  ])("is taken apart without changing the editor's HTML: %j", (markdown) => {
    const whole = writeHtml(readWithRemark(markdown));
    const flattened = writeHtml(flattenRepeatedFormatting(readWithRemark(markdown), 0));
    expect(editorHtml(flattened)).toBe(editorHtml(whole));
  });

  it("leaves trees of ordinary depth as they are", () => {
    const tree = readWithRemark("*a *b* c*");
    expect(writeHtml(flattenRepeatedFormatting(tree))).toBe("<p><em>a <em>b</em> c</em></p>");
  });

  it("takes apart spans nested far deeper than the HTML step could follow", () => {
    // Strong 30,000 deep, then emphasis and strong taking turns 10,000 deep, as "**…**" runs read.
    const nest = (kinds: ("strong" | "emphasis")[], leaf: PhrasingContent): PhrasingContent =>
      kinds.reduceRight<PhrasingContent>((inner, type) => ({ type, children: [inner] }), leaf);
    const tree: Root = {
      type: "root",
      children: [
        {
          type: "paragraph",
          children: [
            nest(Array(30_000).fill("strong"), { type: "text", value: "a" }),
            { type: "text", value: " " },
            nest(
              Array.from({ length: 10_000 }, (_, i) => (i % 2 ? "strong" : "emphasis")),
              { type: "text", value: "b" },
            ),
          ],
        },
      ],
    };
    expect(writeHtml(flattenRepeatedFormatting(tree))).toBe("<p><strong>a</strong> <em><strong>b</strong></em></p>");
  });
});
