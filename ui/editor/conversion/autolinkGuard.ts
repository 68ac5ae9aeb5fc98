import type { Link, Nodes, Root } from "mdast";

// A link whose text equals its address is written in angle brackets. That form only reads back as a
// link when the address is a valid autolink; otherwise the link is written as "[text](address)".
// (Splitting its single text child is what keeps the serialiser from choosing the bracket form; the
// written text is the same.)

// eslint-disable-next-line no-control-regex -- control characters end an autolink, as in the Markdown reader
const URI_AUTOLINK = /^[a-z][a-z0-9+.-]{1,31}:[^\s<>\u0000-\u001f\u007f]*$/i;
const EMAIL_AUTOLINK =
  /^[a-z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?(?:\.[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?)*$/i;

function readsBackAsAutolink(link: Link, text: string): boolean {
  if (text === link.url) return URI_AUTOLINK.test(text);
  return EMAIL_AUTOLINK.test(text);
}

function guard(link: Link): void {
  const only = link.children.length === 1 ? link.children[0] : null;
  if (!only || only.type !== "text" || link.title) return;
  const text = only.value;
  if (text !== link.url && "mailto:" + text !== link.url) return;
  if (readsBackAsAutolink(link, text) || text.length < 2) return;
  link.children = [
    { type: "text", value: text.slice(0, -1) },
    { type: "text", value: text.slice(-1) },
  ];
}

export function autolinkGuard() {
  return (tree: Root) => {
    const stack: Nodes[] = [tree];
    while (stack.length > 0) {
      const node = stack.pop()!;
      if (node.type === "link") guard(node);
      if ("children" in node) stack.push(...(node.children as Nodes[]));
    }
  };
}
