import type { MarkType, ResolvedPos } from "@tiptap/pm/model";
import { TextSelection, type Command, type EditorState } from "@tiptap/pm/state";
import { normalizeLinkAddress } from "../schema/linkAddresses";

/** A link in the document: its range and address. */
export interface LinkRange {
  from: number;
  to: number;
  href: string;
}

/** The link touching `$pos` (the text after it first, then the text before), with its whole range. */
export function linkAt($pos: ResolvedPos, linkType: MarkType): LinkRange | null {
  const parent = $pos.parent;
  const after = parent.childAfter($pos.parentOffset);
  const before = parent.childBefore($pos.parentOffset);
  const touching = [after, before].find(({ node }) => node && linkType.isInSet(node.marks));
  if (!touching?.node) return null;
  const mark = linkType.isInSet(touching.node.marks)!;
  // Widen over the neighbours carrying the same link.
  let first = touching.index;
  let last = touching.index;
  while (first > 0 && mark.isInSet(parent.child(first - 1).marks)) first -= 1;
  while (last < parent.childCount - 1 && mark.isInSet(parent.child(last + 1).marks)) last += 1;
  let from = $pos.start();
  for (let index = 0; index < first; index += 1) from += parent.child(index).nodeSize;
  let to = from;
  for (let index = first; index <= last; index += 1) to += parent.child(index).nodeSize;
  return { from, to, href: String(mark.attrs.href ?? "") };
}

/** The address the link prompt starts with: the link's at the caret, or "https://". */
export function linkPromptInitialValue(state: EditorState): string {
  return linkAt(state.selection.$from, state.schema.marks.link)?.href ?? "https://";
}

/**
 * Inserts a link to the address typed into the link prompt, normalised (`normalizeLinkAddress`). With
 * nothing selected the address itself is inserted as linked text and selected; with a selection the
 * link is set on it, widened over a link it starts or ends in. False, changing nothing, when the
 * address is empty or refused, or where links cannot be (code).
 */
export function insertLink(address: string): Command {
  return (state, dispatch) => {
    const answer = normalizeLinkAddress(address);
    if (!answer.ok) return false;
    const linkType = state.schema.marks.link;
    const { selection } = state;
    const { $from, $to } = selection;
    if (!$from.parent.type.allowsMarkType(linkType)) return false;
    if (!dispatch) return true;
    const mark = linkType.create({ href: answer.address });
    const tr = state.tr;
    if (selection.empty) {
      // Marks that shut links out (code) are not carried into the inserted address.
      const around = (state.storedMarks ?? $from.marks()).filter((other) => !other.type.excludes(linkType));
      const marks = mark.addToSet(around);
      tr.insert($from.pos, state.schema.text(answer.address, marks));
      tr.setSelection(TextSelection.create(tr.doc, $from.pos, $from.pos + answer.address.length));
    } else {
      const startLink = linkAt($from, linkType);
      const endLink = linkAt($to, linkType);
      const from = Math.min(selection.from, startLink?.from ?? selection.from);
      const to = Math.max(selection.to, endLink?.to ?? selection.to);
      tr.removeMark(from, to, linkType).addMark(from, to, mark);
      tr.setSelection(TextSelection.create(tr.doc, from, to));
    }
    dispatch(tr.scrollIntoView());
    return true;
  };
}

/** The "Remove link" button: removes the link at the caret (its whole range) or in the selection; false when there is none. */
export const removeLink: Command = (state, dispatch) => {
  const linkType = state.schema.marks.link;
  const { selection } = state;
  const startLink = linkAt(selection.$from, linkType);
  const endLink = selection.empty ? startLink : linkAt(selection.$to, linkType);
  const from = Math.min(selection.from, startLink?.from ?? selection.from);
  const to = Math.max(selection.to, endLink?.to ?? selection.to);
  if (!startLink && !endLink && (selection.empty || !state.doc.rangeHasMark(from, to, linkType))) return false;
  dispatch?.(state.tr.removeMark(from, to, linkType));
  return true;
};
