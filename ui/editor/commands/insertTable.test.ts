import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createCommandEditor, type CommandEditor } from "../../testing/commandEditor";
import { insertTable } from "./insertTable";
import { runCommand } from "./runCommand";
import { readToolbarState } from "./toolbarState";

let t: CommandEditor;
beforeAll(() => {
  t = createCommandEditor();
});
afterAll(() => t.destroy());

/** The table's rows as the cells' text, and whether each row is a header row. */
function tableRows(): { header: boolean; cells: string[] }[] {
  const rows: { header: boolean; cells: string[] }[] = [];
  t.editor.state.doc.descendants((node) => {
    if (node.type.name !== "tableRow") return true;
    const cells: string[] = [];
    node.forEach((cell) => cells.push(cell.textContent));
    rows.push({ header: node.firstChild!.type.name === "tableHeader", cells });
    return false;
  });
  return rows;
}

const DEFAULT_TABLE = "| A | B | C |\n| - | - | - |\n|   |   |   |\n|   |   |   |\n";

describe("insert table", () => {
  it("inserts the A/B/C table at the caret, with the A selected, saved as four lines", async () => {
    await t.open("‸");
    expect(runCommand(t.editor, insertTable)).toBe(true);
    expect(await t.markdown()).toBe(DEFAULT_TABLE);
    const { from, to } = t.editor.state.selection;
    expect(t.editor.state.doc.textBetween(from, to)).toBe("A");
    expect(readToolbarState(t.editor.state).table).toBe(true);
  });

  it("splits the paragraph it is inserted into", async () => {
    await t.open("ab‸cd");
    runCommand(t.editor, insertTable);
    expect(await t.markdown()).toBe(`ab\n\n${DEFAULT_TABLE}\ncd\n`);
  });

  it.each([
    [
      "tab",
      ["⟦x\ty", "z⟧"],
      [
        ["x", "y"],
        ["z", ""],
      ],
    ],
    [
      "pipes",
      ["⟦| a | b |", "| --- | :---: |", "| c | d |⟧"],
      [
        [" a ", " b "],
        [" c ", " d "],
      ],
    ],
    [
      "pipes, short separator kept",
      ["⟦| a | b |", "| - | :-: |⟧"],
      [
        [" a ", " b "],
        [" - ", " :-: "],
      ],
    ],
    ["not all rows in pipes", ["⟦a | b", "c⟧"], [["a | b"], ["c"]]],
    [
      "hard break, line feed, empty line",
      ["⟦a\tb↵c\td\ng\th", "", "e\tf⟧"],
      [
        ["a", "b"],
        ["c", "d"],
        ["g", "h"],
        ["", ""],
        ["e", "f"],
      ],
    ],
    ["part of a paragraph", ["keep ⟦x\ty⟧ tail"], [["x", "y"]]],
  ])("builds a table from the selected lines (%s)", (_name, paragraphs, expected) => {
    t.openParagraphs(...paragraphs);
    expect(runCommand(t.editor, insertTable)).toBe(true);
    const rows = tableRows();
    expect(rows.map((row) => row.cells)).toEqual(expected);
    expect(rows.map((row) => row.header)).toEqual(expected.map((_, index) => index === 0));
  });

  it("keeps the text outside the selection and the marks inside it", async () => {
    await t.open("keep ⟦| **x** | y |⟧ tail");
    runCommand(t.editor, insertTable);
    expect(await t.markdown()).toBe("keep\n\n| **x** | y |\n| ----- | - |\n\ntail\n");
  });

  it("inserts after the table when the caret is in a cell, and refuses a selection there", async () => {
    await t.open("| a‸ |\n| - |\n| b |\n\nafter");
    expect(runCommand(t.editor, insertTable)).toBe(true);
    expect(await t.markdown()).toBe(`| a |\n| - |\n| b |\n\n${DEFAULT_TABLE}\nafter\n`);
    await t.open("| ⟦a⟧ |\n| - |\n| b |");
    const before = await t.markdown();
    expect(readToolbarState(t.editor.state).enabled.table).toBe(false);
    expect(runCommand(t.editor, insertTable)).toBe(false);
    expect(await t.markdown()).toBe(before);
  });
});
