import { Fragment, type Mark, type Node as ProseMirrorNode } from "@tiptap/pm/model";

// Line breaks as a document's Markdown keeps them, so a file shows the same content before and
// after it is saved. A break at the start or end of a paragraph or heading leads to nothing, and so
// does white space right before or after a break or left at either end once such a break is gone. Markdown's emphasis, strong and strikethrough
// delimiters cannot stand next to a line end: a break at the edge of such formatting is written
// outside it, and so it is read without it.

const DELIMITED_MARKS = new Set(["bold", "italic", "strike"]);

const isBreak = (node: ProseMirrorNode | undefined) => node !== undefined && node.type.name === "hardBreak";

/** How many marks two neighbours share from the outermost in: the formatting drawn across both. */
function sharedMarks(a: readonly Mark[], b: readonly Mark[]): number {
  let shared = 0;
  while (shared < a.length && shared < b.length && a[shared].eq(b[shared])) shared += 1;
  return shared;
}

/** A break's marks without the delimited ones its neighbours do not carry across it. */
function marksKeptOnBreak(
  before: ProseMirrorNode | undefined,
  node: ProseMirrorNode,
  after: ProseMirrorNode | undefined,
) {
  const fromBefore = before ? sharedMarks(before.marks, node.marks) : 0;
  const intoAfter = after ? sharedMarks(node.marks, after.marks) : 0;
  return node.marks.filter(
    (mark, index) => !DELIMITED_MARKS.has(mark.type.name) || (index < fromBefore && index < intoAfter),
  );
}

function tidyInline(nodes: ProseMirrorNode[]): ProseMirrorNode[] {
  let out = nodes.slice();
  while (isBreak(out[0])) out.shift();
  while (isBreak(out[out.length - 1])) out.pop();
  out = out.flatMap((node, index) => {
    if (!node.isText) return [node];
    let text = node.text!;
    if (index === 0 || isBreak(out[index - 1])) text = text.replace(/^ +/, "");
    if (index === out.length - 1 || isBreak(out[index + 1])) text = text.replace(/ +$/, "");
    if (text === node.text) return [node];
    return text === "" ? [] : [node.type.schema.text(text, node.marks)];
  });
  // Taking a mark off one break can leave the next one at the edge of that mark: repeat until settled.
  for (let changed = true; changed;) {
    changed = false;
    out = out.map((node, index) => {
      if (!isBreak(node) || node.marks.length === 0) return node;
      const kept = marksKeptOnBreak(out[index - 1], node, out[index + 1]);
      if (kept.length === node.marks.length) return node;
      changed = true;
      return node.mark(kept);
    });
  }
  return out;
}

function childrenOf(node: ProseMirrorNode): ProseMirrorNode[] {
  const children: ProseMirrorNode[] = [];
  node.forEach((child) => children.push(child));
  return children;
}

/** A block with its line breaks as Markdown keeps them (see above); the same node when nothing changes. */
export function lineBreaksAsSaved(block: ProseMirrorNode): ProseMirrorNode {
  if (block.isTextblock) {
    const children = childrenOf(block);
    if (!children.some(isBreak)) return block;
    const tidied = tidyInline(children);
    const same = tidied.length === children.length && tidied.every((node, i) => node === children[i]);
    return same ? block : block.copy(Fragment.fromArray(tidied));
  }
  if (block.isLeaf) return block;
  const children = childrenOf(block);
  const tidied = children.map(lineBreaksAsSaved);
  return tidied.every((node, i) => node === children[i]) ? block : block.copy(Fragment.fromArray(tidied));
}
