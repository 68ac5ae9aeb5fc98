import { DOMSerializer, type Node as ProseMirrorNode } from "@tiptap/pm/model";
import { Decoration, type DecorationSource, type EditorView, type NodeView } from "@tiptap/pm/view";
import { uncheckCodeBlock } from "../spelling/codeSpelling";

// The two ways a top-level block is shown. A drawn block is its ordinary DOM; in a document drawn in
// part it is kept only while its decorations say it is drawn. An undrawn block is an empty box that
// ProseMirror treats as a leaf (no content DOM, nothing inside it to edit or observe). Of a run of
// undrawn blocks only the first and the last have their box in the page (the first with the height of
// the whole run, see undrawnRuns.ts); the boxes between are detached, kept out of the document by the
// view (see ui/patches), as even a hidden element costs the page style work whenever a document is
// shown, and a document of 36,000 blocks had as many of them.

export const UNDRAWN_BLOCK_CLASS = "undrawn-block";
/** The spec flag of the node decoration that marks a top-level block as drawn. */
export const DRAWN_SPEC_KEY = "drawnBlock";
/** The spec flag of the node decoration that marks the first or last block of a run of undrawn blocks. */
export const RUN_EDGE_SPEC_KEY = "undrawnRunEdge";

/** The node decoration that marks the top-level block from `from` to `to` as drawn. */
export function drawnMark(from: number, to: number): Decoration {
  return Decoration.node(from, to, {}, { [DRAWN_SPEC_KEY]: true });
}

/** The node decoration that marks the undrawn top-level block from `from` to `to` as a run's edge. */
export function runEdgeMark(from: number, to: number): Decoration {
  return Decoration.node(from, to, {}, { [RUN_EDGE_SPEC_KEY]: true });
}

/** Whether the decorations mark their block as the first or last of a run of undrawn blocks. */
export function isMarkedRunEdge(decorations: readonly Decoration[]): boolean {
  return decorations.some((decoration) => (decoration.spec as Record<string, unknown>)[RUN_EDGE_SPEC_KEY] === true);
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

/**
 * The undrawn blocks of one editor's view. A run's first and last block get a box of their own in the
 * page; every block between shares one view, whose box the view keeps out of the document, so such a
 * block costs its view nothing but the library's own record of it.
 */
export class UndrawnBoxes {
  /** How many undrawn blocks the view holds, in the page or not. */
  count = 0;
  private readonly between: NodeView;

  constructor(private readonly stillUndrawn: () => boolean) {
    const dom = document.createElement("div");
    this.between = {
      dom,
      detached: true,
      update: (_block: ProseMirrorNode, decorations: readonly Decoration[]) =>
        !isMarkedDrawn(decorations) && !isMarkedRunEdge(decorations) && stillUndrawn(),
      ignoreMutation: () => true,
      destroy: () => {
        this.count -= 1;
      },
    } as NodeView;
  }

  /** The view of an undrawn block: a box in the page for a run's edge, else the shared detached one. */
  viewFor(runEdge: boolean): NodeView {
    this.count += 1;
    return runEdge ? new RunEdgeView(this.stillUndrawn, this) : this.between;
  }
}

/** The box of the first or last block of a run of undrawn blocks. */
class RunEdgeView implements NodeView {
  readonly dom: HTMLElement;

  constructor(
    private readonly stillUndrawn: () => boolean,
    private readonly boxes: UndrawnBoxes,
  ) {
    this.dom = document.createElement("div");
    this.dom.className = UNDRAWN_BLOCK_CLASS;
    this.dom.contentEditable = "false";
    // No height until it heads a run (see undrawnRuns.ts).
    this.dom.style.height = "0px";
  }

  // ProseMirror only offers blocks of the view's own type.
  update(_block: ProseMirrorNode, decorations: readonly Decoration[]): boolean {
    return !isMarkedDrawn(decorations) && isMarkedRunEdge(decorations) && this.stillUndrawn();
  }

  ignoreMutation(): boolean {
    return true;
  }

  destroy(): void {
    this.boxes.count -= 1;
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
