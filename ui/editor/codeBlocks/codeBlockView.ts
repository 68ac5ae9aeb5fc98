import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { Decoration, NodeView, ViewMutationRecord } from "@tiptap/pm/view";
import { normalizeLanguage } from "./languages";
import type { DiagramTarget, MermaidPreviews } from "./mermaidPreviews";
import { TYPING_PAUSE_MS } from "./mermaidPreviews";

// A code block as the editor draws it: its text in pre > code, and under it a preview that shows the
// block's diagram while its language is Mermaid. The preview belongs to the view, not to the document:
// the editor ignores what happens in it, the caret never enters it, and the saved Markdown and the
// editor HTML never hold it.

export const RENDERING_TEXT = "Rendering Mermaid diagram…";
export const EMPTY_DIAGRAM_TEXT = "Enter Mermaid code to render a diagram.";
export const RENDER_FAILED_TEXT = "Unable to render Mermaid diagram.";

/** Whether the view may stay for a block with these decorations (the drawing of long documents decides). */
export type StaysDrawn = (decorations: readonly Decoration[]) => boolean;

export class CodeBlockView implements NodeView {
  readonly dom: HTMLDivElement;
  readonly contentDOM: HTMLElement;
  private readonly preview: HTMLDivElement;
  private block: ProseMirrorNode;
  /** The text the preview last started to show, or null when it shows nothing. */
  private lastRendered: string | null = null;
  /** Moves on with every render started and when the view goes, so late results are recognised. */
  private sequence = 0;
  private readonly target: DiagramTarget;

  constructor(
    block: ProseMirrorNode,
    private readonly previews: MermaidPreviews,
    private readonly staysDrawn: StaysDrawn = () => true,
  ) {
    this.block = block;
    this.dom = document.createElement("div");
    this.dom.className = "mermaid-code-block";
    const pre = document.createElement("pre");
    this.contentDOM = document.createElement("code");
    this.contentDOM.setAttribute("spellcheck", "false");
    pre.append(this.contentDOM);
    this.preview = document.createElement("div");
    this.preview.className = "mermaid-preview";
    this.preview.setAttribute("contenteditable", "false");
    // A diagram's links never navigate the window.
    this.preview.addEventListener("click", (event) => {
      if (event.target instanceof Element && event.target.closest("a")) event.preventDefault();
    });
    this.dom.append(pre, this.preview);
    this.target = { element: this.dom, renderNow: () => void this.render() };
    this.show(block, 0);
  }

  update(block: ProseMirrorNode, decorations: readonly Decoration[]): boolean {
    if (block.type !== this.block.type || !this.staysDrawn(decorations)) return false;
    this.block = block;
    this.show(block, TYPING_PAUSE_MS);
    return true;
  }

  /** Only the code's text is the document's; the preview and the view's own attributes are not. */
  ignoreMutation(mutation: ViewMutationRecord): boolean {
    if (mutation.type === "selection") return false;
    if (!this.contentDOM.contains(mutation.target)) return true;
    return mutation.type === "attributes" && mutation.target === this.contentDOM;
  }

  stopEvent(event: Event): boolean {
    return event.target instanceof Node && this.preview.contains(event.target);
  }

  destroy(): void {
    this.sequence += 1;
    this.previews.cancel(this.target);
  }

  private show(block: ProseMirrorNode, delayMs: number): void {
    const language = String(block.attrs.language ?? "");
    const languageClass = language ? `language-${language}` : "";
    if (this.contentDOM.className !== languageClass) this.contentDOM.className = languageClass;
    if (normalizeLanguage(language) !== "mermaid") {
      this.dom.classList.remove("is-mermaid");
      if (this.lastRendered !== null || this.preview.firstChild) this.clearPreview();
      return;
    }
    this.dom.classList.add("is-mermaid");
    const text = block.textContent;
    if (text === this.lastRendered) return;
    this.lastRendered = text;
    this.sequence += 1;
    this.previews.cancel(this.target);
    if (text.trim() === "") {
      this.showStatus(EMPTY_DIAGRAM_TEXT, false);
      return;
    }
    const svg = this.previews.svgFor(text);
    if (svg !== undefined) {
      this.showSvg(svg);
      return;
    }
    this.showStatus(RENDERING_TEXT, true);
    this.previews.schedule(this.target, delayMs);
  }

  private async render(): Promise<void> {
    const sequence = this.sequence;
    const text = this.lastRendered;
    if (text === null) return;
    try {
      const mermaid = await this.previews.loader.loadMermaid();
      const { svg } = await mermaid.render(this.previews.nextDiagramId(), text);
      this.previews.rememberSvg(text, svg);
      if (sequence === this.sequence) this.showSvg(svg);
    } catch (error) {
      if (sequence !== this.sequence) return;
      const message = error instanceof Error ? error.message : typeof error === "string" ? error : "";
      this.showStatus(message || RENDER_FAILED_TEXT, false);
    }
  }

  private clearPreview(): void {
    this.lastRendered = null;
    this.sequence += 1;
    this.previews.cancel(this.target);
    this.preview.replaceChildren();
    this.preview.removeAttribute("aria-busy");
    this.preview.style.minHeight = "";
  }

  private showStatus(text: string, busy: boolean): void {
    // While a changed diagram renders, the preview keeps the height of the one it replaces, so the
    // text below does not jump on every pause in typing.
    if (busy && this.preview.querySelector("svg")) this.preview.style.minHeight = `${this.preview.offsetHeight}px`;
    else if (!busy) this.preview.style.minHeight = "";
    this.preview.textContent = text;
    if (busy) this.preview.setAttribute("aria-busy", "true");
    else this.preview.removeAttribute("aria-busy");
  }

  private showSvg(svg: string): void {
    // Mermaid's own output under its strict security level: sanitised markup, no script, no handlers.
    this.preview.innerHTML = svg;
    this.preview.removeAttribute("aria-busy");
    this.preview.style.minHeight = "";
  }
}
