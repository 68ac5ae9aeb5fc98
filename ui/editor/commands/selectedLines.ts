import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { EditorState } from "@tiptap/pm/state";

/** One line of the selection: its inline nodes in order, text keeping its marks. */
export type SelectedLine = ProseMirrorNode[];

/**
 * The selection cut into lines: each text block it touches gives the part inside the selection, and
 * that part ends a line at every hard break and every line feed in its text (code), and at its end.
 * A block whose part is empty gives nothing, unless it is an empty block lying wholly inside the
 * selection (an empty line). A line end at the very end of a part adds no empty line after it.
 */
export function selectedLines(state: EditorState): SelectedLine[] {
  const { from, to } = state.selection;
  const lines: SelectedLine[] = [];
  state.doc.nodesBetween(from, to, (block, pos) => {
    if (!block.isTextblock) return true;
    const start = pos + 1;
    const part = block.content.cut(Math.max(from, start) - start, Math.min(to, start + block.content.size) - start);
    if (part.size === 0) {
      if (block.content.size === 0 && from <= pos && pos + block.nodeSize <= to) lines.push([]);
      return false;
    }
    let line: SelectedLine = [];
    let ended = false;
    const endLine = () => {
      lines.push(line);
      line = [];
      ended = true;
    };
    part.forEach((node) => {
      if (node.type.name === "hardBreak") return endLine();
      if (!node.isText) {
        line.push(node);
        ended = false;
        return;
      }
      node.text!.split("\n").forEach((piece, index) => {
        if (index > 0) endLine();
        if (piece !== "") {
          line.push(node.type.schema.text(piece, node.marks));
          ended = false;
        }
      });
    });
    if (!ended || line.length > 0) lines.push(line);
    return false;
  });
  return lines;
}

/** The plain text of a line (images and other leaves add nothing). */
export function lineText(line: SelectedLine): string {
  return line.map((node) => node.text ?? "").join("");
}
