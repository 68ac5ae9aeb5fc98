import type { Code, Image } from "mdast";
import type { Element, ElementContent } from "hast";
import type { Options as RehypeRemarkOptions } from "rehype-remark";

// How code blocks and images of editor HTML become Markdown nodes. rehype-remark's own handlers
// drop every empty line at a code block's end and collapse the white space of an image's
// description and title; Markdown can hold both, so both are kept.

/**
 * The Markdown text of a code block whose editor text is `text`. The editor's text ends with one
 * line feed more than the Markdown's (the HTML form adds it, so the block shows an empty last line);
 * only that one is dropped, the author's empty lines before it are kept.
 */
export function codeTextForMarkdown(text: string): string {
  return text.endsWith("\n") ? text.slice(0, -1) : text;
}

function textOf(node: ElementContent): string {
  if (node.type === "text") return node.value;
  if (node.type !== "element") return "";
  if (node.tagName === "br") return "\n";
  return node.children.map(textOf).join("");
}

function languageOf(pre: Element): string | null {
  const code = pre.children.find((child): child is Element => child.type === "element" && child.tagName === "code");
  const classes = code?.properties.className;
  if (!Array.isArray(classes)) return null;
  const language = classes.map(String).find((name) => name.startsWith("language-"));
  return language ? language.slice("language-".length) || null : null;
}

type Handlers = NonNullable<RehypeRemarkOptions["handlers"]>;

/** rehype-remark's handlers for code blocks and images. */
export const markdownNodeHandlers: Handlers = {
  pre: (state, pre) => {
    const result: Code = {
      type: "code",
      lang: languageOf(pre),
      meta: null,
      value: codeTextForMarkdown(pre.children.map(textOf).join("")),
    };
    state.patch(pre, result);
    return result;
  },
  img: (state, img) => {
    const { src, alt, title } = img.properties;
    const result: Image = {
      type: "image",
      url: state.resolve(String(src ?? "") || null),
      title: typeof title === "string" && title !== "" ? title : null,
      alt: typeof alt === "string" ? alt : "",
    };
    state.patch(img, result);
    return result;
  },
};
