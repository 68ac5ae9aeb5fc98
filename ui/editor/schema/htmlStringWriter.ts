import type { DOMOutputSpec, DOMSerializer, Mark, MarkType, Node as ProseMirrorNode, NodeType } from "@tiptap/pm/model";

// The editor HTML of a block written as a string straight from the schema's output specs, the way the
// DOM serializer's elements would print through `outerHTML`, but without making the elements: opening
// a large document writes the HTML of every block, and building and printing DOM for each cost more
// than a second at 10 MB. A block whose specs use anything this writer does not know (DOM nodes,
// namespaces, inline styles, elements whose text is printed raw) is left to the DOM serializer.

/** The answer of the writer when a block must go through the DOM serializer. */
class NeedsDom extends Error {}

const VOID_ELEMENTS = new Set([
  "area",
  "base",
  "br",
  "col",
  "embed",
  "hr",
  "img",
  "input",
  "link",
  "meta",
  "source",
  "track",
  "wbr",
]);
/** Elements whose text the HTML printer does not escape, or escapes by rules of their own. */
const UNUSUAL_ELEMENTS = new Set([
  "style",
  "script",
  "xmp",
  "iframe",
  "noembed",
  "noframes",
  "plaintext",
  "noscript",
  "template",
  "textarea",
  "listing",
  "svg",
  "math",
]);
const PLAIN_NAME = /^[a-z][a-z0-9-]*$/;

/** How this engine escapes attribute values when it prints HTML (engines differ on `<` and `>`). */
function attributeEscapes(): Record<string, string> {
  const probe = document.createElement("i");
  probe.setAttribute("t", "<>");
  const escapesAngles = probe.outerHTML.includes("&lt;");
  return escapesAngles
    ? { "&": "&amp;", '"': "&quot;", "\u00a0": "&nbsp;", "<": "&lt;", ">": "&gt;" }
    : { "&": "&amp;", '"': "&quot;", "\u00a0": "&nbsp;" };
}

const TEXT_ESCAPES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", "\u00a0": "&nbsp;" };
const TEXT_SPECIALS = /[&<>\u00a0]/g;

/** A spec written out: everything before its content hole, and everything after it. */
interface WrittenSpec {
  open: string;
  close: string;
  hasHole: boolean;
}

function hasMarkedChild(parent: ProseMirrorNode): boolean {
  for (let i = 0; i < parent.childCount; i += 1) if (parent.child(i).marks.length > 0) return true;
  return false;
}

/** Writes blocks as the DOM serializer's `outerHTML` would; null for a block it leaves to the DOM. */
export function createHtmlStringWriter(serializer: DOMSerializer): (block: ProseMirrorNode) => string | null {
  const attributeMap = attributeEscapes();
  const attributeSpecials = new RegExp(`[${Object.keys(attributeMap).join("")}]`, "g");
  const escapeText = (text: string) => text.replace(TEXT_SPECIALS, (c) => TEXT_ESCAPES[c]);
  const escapeAttribute = (value: string) => value.replace(attributeSpecials, (c) => attributeMap[c]);

  function writeSpec(spec: DOMOutputSpec): WrittenSpec {
    if (typeof spec === "string") return { open: escapeText(spec), close: "", hasHole: false };
    if (!Array.isArray(spec)) throw new NeedsDom();
    const [tag] = spec as readonly unknown[];
    if (typeof tag !== "string" || !PLAIN_NAME.test(tag) || UNUSUAL_ELEMENTS.has(tag)) throw new NeedsDom();
    let open = `<${tag}`;
    let start = 1;
    const attrs: unknown = spec[1];
    if (
      attrs &&
      typeof attrs === "object" &&
      !Array.isArray(attrs) &&
      (attrs as { nodeType?: unknown }).nodeType == null
    ) {
      start = 2;
      for (const [name, value] of Object.entries(attrs as Record<string, unknown>)) {
        if (value == null) continue;
        if (!PLAIN_NAME.test(name) || name === "style" || typeof value === "object") throw new NeedsDom();
        open += ` ${name}="${escapeAttribute(String(value))}"`;
      }
    }
    open += ">";
    // Printers have differed on a line feed that starts the text of a `pre`: leave that case to the DOM.
    if (tag === "pre" && (spec[start] === 0 || (typeof spec[start] === "string" && spec[start].startsWith("\n")))) {
      throw new NeedsDom();
    }
    const isVoid = VOID_ELEMENTS.has(tag);
    if (isVoid && spec.length > start) throw new NeedsDom();
    const end = isVoid ? "" : `</${tag}>`;
    let inner = "";
    let afterHole = "";
    let hasHole = false;
    for (let i = start; i < spec.length; i += 1) {
      const child = spec[i] as DOMOutputSpec | 0;
      if (child === 0) {
        if (i < spec.length - 1 || i > start) throw new NeedsDom();
        return { open: open, close: end, hasHole: true };
      }
      const written = writeSpec(child);
      if (hasHole) {
        if (written.hasHole) throw new NeedsDom();
        afterHole += written.open + written.close;
      } else if (written.hasHole) {
        hasHole = true;
        inner += written.open;
        afterHole = written.close;
      } else inner += written.open + written.close;
    }
    // Without a hole, content goes after the element's own children, as the DOM serializer appends it.
    return hasHole
      ? { open: open + inner, close: afterHole + end, hasHole }
      : { open: open + inner, close: end, hasHole };
  }

  // A node's or mark's spec (but a text node's) is a function of its type and attributes (the schema's
  // specs are held to that by a test), and nodes and marks with the defaults share one attributes
  // object: the spec written for such an object serves every node that has it.
  const specsByAttrs = new WeakMap<object, { type: NodeType; spec: WrittenSpec }>();

  // The defaults object of each type (null where an attribute has no default): only specs for it are
  // kept, as nodes with attributes of their own (a link, a heading's level) would each keep one.
  const defaultsByType = new Map<NodeType | MarkType, object | null>();
  const defaultsOf = (type: NodeType | MarkType): object | null => {
    let defaults = defaultsByType.get(type);
    if (defaults === undefined) {
      try {
        defaults = type.create().attrs;
      } catch {
        defaults = null;
      }
      defaultsByType.set(type, defaults);
    }
    return defaults;
  };

  function nodeSpec(node: ProseMirrorNode): WrittenSpec {
    // A text node's spec is its text.
    const keeps = !node.isText && node.attrs === defaultsOf(node.type);
    const known = keeps ? specsByAttrs.get(node.attrs) : undefined;
    if (known && known.type === node.type) return known.spec;
    for (const value of Object.values(node.attrs))
      if (value !== null && typeof value === "object") throw new NeedsDom();
    const toDOM = serializer.nodes[node.type.name];
    if (!toDOM) throw new NeedsDom();
    const spec = writeSpec(toDOM(node));
    if (keeps) specsByAttrs.set(node.attrs, { type: node.type, spec });
    return spec;
  }

  function writeNode(node: ProseMirrorNode): string {
    const written = nodeSpec(node);
    if (!written.hasHole) return written.open + written.close;
    if (node.isLeaf) throw new NeedsDom();
    return written.open + writeFragment(node) + written.close;
  }

  const marksWritten = new WeakMap<Mark, WrittenSpec>();

  function writeMark(mark: Mark, inline: boolean): WrittenSpec | null {
    const toDOM = serializer.marks[mark.type.name];
    if (!toDOM) return null;
    const keeps = inline && mark.attrs === defaultsOf(mark.type);
    const known = keeps ? marksWritten.get(mark) : undefined;
    if (known) return known;
    for (const value of Object.values(mark.attrs))
      if (value !== null && typeof value === "object") throw new NeedsDom();
    const written = writeSpec(toDOM(mark, inline));
    if (keeps) marksWritten.set(mark, written);
    return written;
  }

  // The blocks of a long container (a table of many rows, a long list) are kept as written while their
  // node lives: a keystroke in one row of a large table writes that row, not the table.
  const longContainerChildren = new WeakMap<ProseMirrorNode, string>();
  const LONG_CONTAINER = 64;

  function writeBlocks(parent: ProseMirrorNode): string {
    let html = "";
    parent.forEach((node) => {
      let written = longContainerChildren.get(node);
      if (written === undefined) {
        written = writeNode(node);
        longContainerChildren.set(node, written);
      }
      html += written;
    });
    return html;
  }

  // The DOM serializer's way with marks: marks shared with the previous node stay open, the rest close.
  function writeFragment(parent: ProseMirrorNode): string {
    if (parent.childCount >= LONG_CONTAINER && !parent.inlineContent && !hasMarkedChild(parent)) {
      return writeBlocks(parent);
    }
    let html = "";
    const active: { mark: Mark; close: string }[] = [];
    parent.forEach((node) => {
      if (active.length > 0 || node.marks.length > 0) {
        let keep = 0;
        let rendered = 0;
        while (keep < active.length && rendered < node.marks.length) {
          const next = node.marks[rendered];
          if (!serializer.marks[next.type.name]) {
            rendered += 1;
            continue;
          }
          if (!next.eq(active[keep].mark) || next.type.spec.spanning === false) break;
          keep += 1;
          rendered += 1;
        }
        while (keep < active.length) html += active.pop()?.close ?? "";
        while (rendered < node.marks.length) {
          const mark = node.marks[rendered];
          rendered += 1;
          const written = writeMark(mark, node.isInline);
          if (written) {
            html += written.open;
            active.push({ mark, close: written.close });
          }
        }
      }
      html += writeNode(node);
    });
    while (active.length > 0) html += active.pop()?.close ?? "";
    return html;
  }

  return (block) => {
    if (block.marks.length > 0) return null;
    try {
      return writeNode(block);
    } catch (error) {
      if (error instanceof NeedsDom) return null;
      throw error;
    }
  };
}
