import { createMermaidLoader, type MermaidLoader } from "./mermaidLoader";

// What every diagram preview of an editor shares: the Mermaid loader, the counter that names the
// diagrams, the SVG already made for a text (a tab switch or a second block with the same text draws it
// again without Mermaid) and the timing. A preview renders once it is due (at once when it is first
// drawn, after a pause when its text changes) and near the view; one far down a long document waits
// until it is scrolled to.

/** A preview waiting for its render. */
export interface DiagramTarget {
  /** The element whose nearness to the view decides when it renders. */
  readonly element: HTMLElement;
  /** Starts the render; called once the preview is due and near the view. */
  renderNow(): void;
}

/** The previews' shared services, made once per editor. */
export interface MermaidPreviews {
  readonly loader: MermaidLoader;
  /** A diagram id not given out before: "vellux-mermaid-" and the next number. */
  nextDiagramId(): string;
  /** The SVG made earlier for exactly this text, if it is still kept. */
  svgFor(text: string): string | undefined;
  rememberSvg(text: string, svg: string): void;
  /** Renders `target` after `delayMs` or later, when it is near the view; replaces its earlier request. */
  schedule(target: DiagramTarget, delayMs: number): void;
  /** Drops the target's request. */
  cancel(target: DiagramTarget): void;
}

/** How long typing must pause before a changed diagram is rendered again. */
export const TYPING_PAUSE_MS = 400;
const KEPT_DIAGRAMS = 64;
/** How far outside the visible part a preview counts as near. */
const NEAR_VIEW_MARGIN = "600px 0px";

interface Request {
  due: boolean;
  near: boolean;
  timer?: ReturnType<typeof setTimeout>;
}

/** The shared services; `loader` is the app's Mermaid chunk unless another is given. */
export function createMermaidPreviews(loader: MermaidLoader = createMermaidLoader()): MermaidPreviews {
  let counter = 0;
  const svgs = new Map<string, string>();
  const requests = new Map<DiagramTarget, Request>();
  const targets = new Map<Element, DiagramTarget>();

  const start = (target: DiagramTarget, request: Request): void => {
    if (!request.due || !request.near) return;
    cancel(target);
    target.renderNow();
  };

  const observer =
    typeof IntersectionObserver === "undefined"
      ? null
      : new IntersectionObserver(
          (entries) => {
            for (const entry of entries) {
              const target = targets.get(entry.target);
              const request = target && requests.get(target);
              if (!target || !request) continue;
              request.near = entry.isIntersecting;
              start(target, request);
            }
          },
          { rootMargin: NEAR_VIEW_MARGIN },
        );

  function cancel(target: DiagramTarget): void {
    const request = requests.get(target);
    if (!request) return;
    clearTimeout(request.timer);
    requests.delete(target);
    targets.delete(target.element);
    observer?.unobserve(target.element);
  }

  return {
    loader,
    nextDiagramId() {
      counter += 1;
      return `vellux-mermaid-${counter}`;
    },
    svgFor(text) {
      const svg = svgs.get(text);
      if (svg !== undefined) {
        // Most recently used last, so the oldest is the first to go.
        svgs.delete(text);
        svgs.set(text, svg);
      }
      return svg;
    },
    rememberSvg(text, svg) {
      svgs.delete(text);
      svgs.set(text, svg);
      if (svgs.size > KEPT_DIAGRAMS) svgs.delete(svgs.keys().next().value as string);
    },
    schedule(target, delayMs) {
      const near = requests.get(target)?.near ?? observer === null;
      cancel(target);
      const request: Request = { due: false, near };
      request.timer = setTimeout(() => {
        request.due = true;
        start(target, request);
      }, delayMs);
      requests.set(target, request);
      targets.set(target.element, target);
      observer?.observe(target.element);
    },
    cancel,
  };
}
