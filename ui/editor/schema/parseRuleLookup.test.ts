import { DOMParser as ProseMirrorDOMParser, type TagParseRule } from "@tiptap/pm/model";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { createEditorSchema } from "./editorSchema";

// The schema's parser tries an element only against the rules that name its tag (the model library is
// patched for it: see ui/patches). Its documents must be those of the library's own lookup, which
// tries every rule in turn; the reference below is that lookup.

type ParseContext = { matchesContext(context: string): boolean };

class EveryRuleParser extends ProseMirrorDOMParser {
  matchTag(dom: HTMLElement, context: ParseContext, after?: TagParseRule): TagParseRule | undefined {
    // The parser's own list of tag rules, in priority order.
    const { tags } = this as unknown as { tags: TagParseRule[] };
    for (let i = after ? tags.indexOf(after) + 1 : 0; i < tags.length; i += 1) {
      const rule = tags[i];
      if (
        dom.matches(rule.tag) &&
        (rule.namespace === undefined || dom.namespaceURI === rule.namespace) &&
        (!rule.context || context.matchesContext(rule.context))
      ) {
        if (rule.getAttrs) {
          const result = rule.getAttrs(dom);
          if (result === false) continue;
          rule.attrs = result || undefined;
        }
        return rule;
      }
    }
    return undefined;
  }
}

const openings = [
  "p",
  "li",
  "ul",
  "ol",
  'ul data-type="taskList"',
  'li data-type="taskItem" data-checked="true"',
  "a",
  'a href="x"',
  "img",
  'img src="y.png"',
  "b",
  'b style="font-weight: normal"',
  "strong",
  'span style="font-weight: bold"',
  'span style="font-style: italic"',
  "em",
  "i",
  "s",
  "del",
  "strike",
  "code",
  "pre",
  'pre><code class="language-js"',
  "h1",
  "h3",
  "h6",
  "hr",
  "br",
  "blockquote",
  "table",
  "tr",
  "td",
  "th",
  "div",
  "section",
  "svg",
  "P",
  "LI",
];

type Tree = { open: string; children: (Tree | string)[] };
const tree: fc.Arbitrary<Tree> = fc.letrec<{ tree: Tree }>((tie) => ({
  tree: fc.record({
    open: fc.constantFrom(...openings),
    children: fc.array(fc.oneof({ maxDepth: 4 }, fc.constantFrom("text", " ", "a b"), tie("tree")), { maxLength: 3 }),
  }),
})).tree;

function html(node: Tree | string): string {
  if (typeof node === "string") return node;
  const name = node.open.split(/[ >]/)[0];
  const inner = node.children.map(html).join("");
  return node.open.includes("><") ? `<${node.open}>${inner}</code></${name}>` : `<${node.open}>${inner}</${name}>`;
}

describe("finding the parse rule of an element", () => {
  const schema = createEditorSchema();
  const parser = ProseMirrorDOMParser.fromSchema(schema);
  const reference = new EveryRuleParser(schema, parser.rules);
  const parse = (using: ProseMirrorDOMParser, source: string) =>
    using.parse(new window.DOMParser().parseFromString(`<body>${source}</body>`, "text/html").body).toJSON();

  it("gives the documents of trying every rule in turn", () => {
    fc.assert(
      fc.property(fc.array(tree, { minLength: 1, maxLength: 4 }), (trees) => {
        const source = trees.map(html).join("");
        expect(parse(parser, source)).toEqual(parse(reference, source));
      }),
      { numRuns: 400 },
    );
  });
});
