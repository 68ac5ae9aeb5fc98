import { DOMSerializer, type Node as ProseMirrorNode } from "@tiptap/pm/model";
import { Decoration, type DecorationSource, type EditorView, type NodeView } from "@tiptap/pm/view";
import { uncheckCodeBlock } from "../spelling/codeSpelling";

// The two ways a top-level block is shown. A drawn block is its ordinary DOM; in a document drawn in
// part it is kept only while its decorations say it is drawn. An undrawn block is an empty box of about
// its height that ProseMirror treats as a leaf (no content DOM, nothing inside it to edit or observe).

export const UNDRAWN_BLOCK_CLASS = "undrawn-block";
/** The spec flag of the node decoration that marks a top-level block as drawn. */
export const DRAWN_SPEC_KEY = "drawnBlock";

/** The node decoration that marks the top-level block from `from` to `to` as drawn. */
export function drawnMark(from: number, to: number): Decoration {
  return Decoration.node(from, to, {}, { [DRAWN_SPEC_KEY]: true });
}

export function isMarkedDrawn(decorations: readonly Decoration[]): boolean {
  return decorations.some((decoration) => (decoration.spec as Record<string, unknown>)[DRAWN_SPEC_KEY] === true);
}

/** Whether a drawn top-level block keeps its view: always, unless the document is drawn in part and it is no longer marked. */
export function staysDrawn(drawsInPart: () => boolean, decorations: readonly Decoration[]): boolean {
  return !drawsInPart() || isMarkedDrawn(decorations);
}

/**
 * Makes the drawn view of a block type that has a view of its own; the view gives itself up (its
 * `update` answers false) once `staysDrawn` says no.
 */
export type DrawnViewFactory = (
  node: ProseMirrorNode,
  view: EditorView,
  getPos: () => number | undefined,
  staysDrawn: (decorations: readonly Decoration[]) => boolean,
) => NodeView;

export class DrawnBlockView implements NodeView {
  readonly dom: HTMLElement;
  readonly contentDOM: HTMLElement | null;
  private block: ProseMirrorNode;

  constructor(
    block: ProseMirrorNode,
    private readonly drawsInPart: () => boolean,
  ) {
    this.block = block;
    const toDOM = block.type.spec.toDOM;
    if (!toDOM) throw new Error(`The block type ${block.type.name} cannot be drawn.`);
    const rendered = DOMSerializer.renderSpec(document, toDOM(block));
    this.dom = rendered.dom as HTMLElement;
    this.contentDOM = (rendered.contentDOM as HTMLElement | undefined) ?? null;
    uncheckCodeBlock(block, this.contentDOM);
  }

  update(block: ProseMirrorNode, decorations: readonly Decoration[]): boolean {
    if (!block.sameMarkup(this.block) || !staysDrawn(this.drawsInPart, decorations)) return false;
    this.block = block;
    return true;
  }
}

export class UndrawnBlockView implements NodeView {
  readonly dom: HTMLElement;
  private block: ProseMirrorNode;

  /** `stillUndrawn` is shared by all the boxes of a view: a document holds tens of thousands of them. */
  constructor(
    block: ProseMirrorNode,
    private readonly stillUndrawn: () => boolean,
  ) {
    this.block = block;
    this.dom = document.createElement("div");
    this.dom.className = UNDRAWN_BLOCK_CLASS;
    this.dom.contentEditable = "false";
    // Hidden by the content style until it heads a run of undrawn blocks, which then gets the run's
    // height (see undrawnRuns.ts).
  }

  update(block: ProseMirrorNode, decorations: readonly Decoration[]): boolean {
    if (block.type !== this.block.type || isMarkedDrawn(decorations) || !this.stillUndrawn()) return false;
    this.block = block;
    return true;
  }

  ignoreMutation(): boolean {
    return true;
  }
}

/** Same signature as ProseMirror's node view constructors; answers null for "draw as usual". */
export type BlockViewFactory = (
  node: ProseMirrorNode,
  view: EditorView,
  getPos: () => number | undefined,
  decorations: readonly Decoration[],
  innerDecorations: DecorationSource,
) => NodeView | null;
