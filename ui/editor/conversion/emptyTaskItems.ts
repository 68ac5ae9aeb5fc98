import type { ListItem, Nodes, Root } from "mdast";

// An empty task item still has to be written as "- [ ] …": without any text after the box the line
// would read back as an ordinary empty item. Its text becomes one space, which the serialiser writes
// as a character reference and the editor reads back as an empty paragraph. The same holds for an
// item that opens with an empty paragraph and holds more blocks: written as a bare marker, its next
// block would join the marker's line and read back outside the item.

function keepCheckbox(item: ListItem): void {
  const head = item.children[0];
  const space = { type: "text" as const, value: " " };
  if (head && head.type === "paragraph") {
    if (head.children.length === 0) head.children = [space];
  } else {
    item.children = [{ type: "paragraph", children: [space] }, ...item.children];
  }
}

/** The editor's items always open with a paragraph; an empty one is gone by the time it is written. */
function lostItsEmptyParagraph(item: ListItem): boolean {
  return item.children.length > 0 && item.children[0].type !== "paragraph";
}

export function emptyTaskItems() {
  return (tree: Root) => {
    const stack: Nodes[] = [tree];
    while (stack.length > 0) {
      const node = stack.pop()!;
      if (node.type === "listItem" && (typeof node.checked === "boolean" || lostItsEmptyParagraph(node)))
        keepCheckbox(node);
      if ("children" in node) stack.push(...(node.children as Nodes[]));
    }
  };
}
