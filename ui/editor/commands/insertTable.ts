import { Fragment, type Node as ProseMirrorNode, type Schema } from "@tiptap/pm/model";
import { Selection, TextSelection, type Command, type Transaction } from "@tiptap/pm/state";
import { lineText, selectedLines, type SelectedLine } from "./selectedLines";
import { mayCreateBlockHere, outermostAncestorDepth, tableCellDepth } from "./selectionPlace";

/** A table's cells as inline content, first row the header. */
export type TableCells = ProseMirrorNode[][][];

const PIPE_ROW = /^\s*\|.*\|\s*$/;
const HEADER_SEPARATOR_CELL = /^:?-{3,}:?$/;

const isBlank = (cell: ProseMirrorNode[]) => cell.every((node) => node.isText && node.text!.trim() === "");
const cellText = (cell: ProseMirrorNode[]) => lineText(cell);

function splitLine(line: SelectedLine, separator: string): ProseMirrorNode[][] {
  const cells: ProseMirrorNode[][] = [[]];
  for (const node of line) {
    if (!node.isText) {
      cells[cells.length - 1].push(node);
      continue;
    }
    node.text!.split(separator).forEach((piece, index) => {
      if (index > 0) cells.push([]);
      if (piece !== "") cells[cells.length - 1].push(node.type.schema.text(piece, node.marks));
    });
  }
  return cells;
}

/**
 * The cells of a table built from lines of text: split at tabs when any line has one, else at "|" when
 * every non-blank line is enclosed in pipes (the outer empty cells and the header separator row of a
 * Markdown table dropped), else one cell per line. Text keeps its marks and its spaces.
 */
export function tableCellsFromLines(lines: SelectedLine[]): TableCells {
  const texts = lines.map(lineText);
  const filled = texts.filter((text) => text.trim() !== "");
  const separator = texts.some((text) => text.includes("\t"))
    ? "\t"
    : filled.length > 0 && filled.every((text) => PIPE_ROW.test(text))
      ? "|"
      : null;
  if (separator === null) return lines.map((line) => [line]);
  const rows = lines.map((line) => splitLine(line, separator));
  if (separator !== "|") return rows;
  return rows
    .map((cells) => {
      let kept = cells;
      if (kept.length > 1 && isBlank(kept[0])) kept = kept.slice(1);
      if (kept.length > 1 && isBlank(kept[kept.length - 1])) kept = kept.slice(0, -1);
      return kept;
    })
    .filter((cells) => !cells.every((cell) => HEADER_SEPARATOR_CELL.test(cellText(cell).trim())));
}

/** A table node of these cells: the first row header cells, every row as wide as the widest. */
export function createTableNode(schema: Schema, rows: TableCells): ProseMirrorNode {
  const { table, tableRow, tableHeader, tableCell, paragraph } = schema.nodes;
  const kept = rows.length > 0 ? rows : [[[]]];
  const columns = Math.max(1, ...kept.map((cells) => cells.length));
  return table.create(
    null,
    kept.map((cells, rowIndex) =>
      tableRow.create(
        null,
        Array.from({ length: columns }, (_, column) =>
          (rowIndex === 0 ? tableHeader : tableCell).create(
            null,
            paragraph.create(null, Fragment.fromArray(cells[column] ?? [])),
          ),
        ),
      ),
    ),
  );
}

/** The table "Insert table" makes with nothing selected: header A, B, C and two empty rows. */
export function defaultTable(schema: Schema): ProseMirrorNode {
  const text = (value: string) => [schema.text(value)];
  return createTableNode(schema, [
    [text("A"), text("B"), text("C")],
    [[], [], []],
    [[], [], []],
  ]);
}

// Selects the first header cell's text, so typing replaces the "A" of a new default table.
function selectFirstCell(tr: Transaction, tableStart: number): Transaction {
  const textStart = tableStart + 4;
  const firstCell = tr.doc.nodeAt(tableStart + 2);
  const textEnd = textStart + (firstCell?.firstChild?.content.size ?? 0);
  return tr.setSelection(TextSelection.create(tr.doc, textStart, textEnd));
}

/**
 * The "Insert table" button. With nothing selected it inserts the default table at the caret; in a
 * table cell, where a table cannot be saved, it goes right after the table instead. With a selection
 * (not in a table cell) the selection is replaced by a table built from its lines; the text of the
 * touched blocks outside the selection stays before and after it.
 */
export const insertTable: Command = (state, dispatch) => {
  const { selection, schema } = state;
  const { $from } = selection;
  if (selection.empty && tableCellDepth($from) >= 0) {
    if (!dispatch) return true;
    const after = $from.after(outermostAncestorDepth($from, "table"));
    const tr = state.tr.insert(after, defaultTable(schema));
    dispatch(selectFirstCell(tr, after).scrollIntoView());
    return true;
  }
  if (!mayCreateBlockHere(state, "table")) return false;
  if (!dispatch) return true;
  const tableNode = selection.empty
    ? defaultTable(schema)
    : createTableNode(schema, tableCellsFromLines(selectedLines(state)));
  const tr = state.tr.replaceRangeWith(selection.from, selection.to, tableNode);
  // The new table ends where the last step's change ends.
  let insertedEnd = selection.from;
  tr.steps[tr.steps.length - 1]?.getMap().forEach((_from, _to, _newFrom, newTo) => (insertedEnd = newTo));
  const $end = Selection.near(tr.doc.resolve(insertedEnd), -1).$from;
  const tableDepth = outermostAncestorDepth($end, "table");
  if (tableDepth > 0) selectFirstCell(tr, $end.before(tableDepth));
  dispatch(tr.scrollIntoView());
  return true;
};
