import type { Element, ElementContent, Root, RootContent } from "hast";

// Task lists in the editor's form. A list whose items all carry a checkbox becomes a task list. A
// list that mixes task items and ordinary items is split into runs of consecutive items of one kind,
// in order: every item keeps its text, task items keep their checked state, and ordinary items of an
// ordered list keep their numbers.

type Parent = Root | Element;

function isElement(node: RootContent | ElementContent, tagName?: string): node is Element {
  return node.type === "element" && (tagName === undefined || node.tagName === tagName);
}

function classList(element: Element): string[] {
  const value = element.properties.className;
  return Array.isArray(value) ? value.map(String) : [];
}

function isTaskItem(node: ElementContent): node is Element {
  return isElement(node, "li") && classList(node).includes("task-list-item");
}

function isCheckbox(node: ElementContent | undefined): node is Element {
  return node !== undefined && isElement(node, "input") && node.properties.type === "checkbox";
}

/** Removes the leading checkbox (directly in the item or in its first paragraph); returns its state. */
function takeCheckbox(item: Element): boolean {
  const holder = item.children.find((c) => !(c.type === "text" && c.value.trim() === ""));
  const container = holder && isElement(holder, "p") ? holder : item;
  const index = container.children.findIndex((c) => !(c.type === "text" && c.value.trim() === ""));
  const box = container.children[index];
  if (!isCheckbox(box)) return false;
  container.children.splice(index, 1);
  const next = container.children[index];
  if (next && next.type === "text") next.value = next.value.replace(/^[ \t]/, "");
  return Boolean(box.properties.checked);
}

function toTaskItem(item: Element): Element {
  const checked = takeCheckbox(item);
  return {
    type: "element",
    tagName: "li",
    properties: { dataChecked: checked ? "true" : "false", dataType: "taskItem" },
    children: item.children,
  };
}

function taskList(items: Element[]): Element {
  return { type: "element", tagName: "ul", properties: { dataType: "taskList" }, children: items.map(toTaskItem) };
}

function plainList(list: Element, items: Element[], firstNumber: number): Element {
  const properties = { ...list.properties };
  delete properties.className;
  if (list.tagName === "ol") {
    if (firstNumber === 1) delete properties.start;
    else properties.start = firstNumber;
  }
  const children = items.map((item) => {
    const itemProperties = { ...item.properties };
    delete itemProperties.className;
    return { ...item, properties: itemProperties };
  });
  return { ...list, properties, children };
}

/** The lists that replace one list: one element, or several runs when the list mixes item kinds. */
function rewriteList(list: Element): Element[] {
  const items = list.children.filter((c): c is Element => isElement(c, "li"));
  const taskFlags = items.map(isTaskItem);
  if (!taskFlags.some(Boolean)) return [list];
  if (taskFlags.every(Boolean)) return [taskList(items)];

  const start = typeof list.properties.start === "number" ? list.properties.start : 1;
  const runs: Element[] = [];
  let runStart = 0;
  for (let i = 1; i <= items.length; i += 1) {
    if (i === items.length || taskFlags[i] !== taskFlags[runStart]) {
      const run = items.slice(runStart, i);
      runs.push(taskFlags[runStart] ? taskList(run) : plainList(list, run, start + runStart));
      runStart = i;
    }
  }
  return runs;
}

function rewriteChildren(parent: Parent): void {
  const next: (RootContent | ElementContent)[] = [];
  let changed = false;
  for (const child of parent.children) {
    if (isElement(child, "ul") || isElement(child, "ol")) {
      const replacement = rewriteList(child);
      if (replacement.length !== 1 || replacement[0] !== child) changed = true;
      next.push(...replacement);
    } else {
      next.push(child);
    }
  }
  if (changed) parent.children = next as typeof parent.children;
}

export function rewriteTaskLists(tree: Root): void {
  // An explicit stack: documents may nest lists and quotes thousands of levels deep.
  const stack: Parent[] = [tree];
  while (stack.length > 0) {
    const parent = stack.pop()!;
    rewriteChildren(parent);
    for (const child of parent.children) if (child.type === "element") stack.push(child);
  }
}

export function taskListsForEditor() {
  return (tree: Root) => {
    rewriteTaskLists(tree);
  };
}
