// Mermaid is large, so it is a chunk of its own that the page fetches from the app's assets the first
// time a diagram is drawn; start-up never pays for it. It is set up once, with its strict security
// level: diagram text cannot run script or add event handlers, and labels are SVG text, not HTML.

/** What the editor and the PDF export ask of Mermaid. */
export interface MermaidRenderer {
  /** Renders diagram text to SVG markup; `id` names the diagram's root element. */
  render(id: string, text: string): Promise<{ svg: string }>;
}

/** The part of Mermaid's module the loader uses. */
export interface MermaidModule {
  initialize(config: Record<string, unknown>): void;
  render(id: string, text: string): Promise<{ svg: string }>;
}

/** Loads Mermaid on first use and hands every caller the same renderer. */
export interface MermaidLoader {
  loadMermaid(): Promise<MermaidRenderer>;
}

/** The settings Mermaid is started with. */
export const MERMAID_SETTINGS = {
  startOnLoad: false,
  securityLevel: "strict",
  theme: "default",
  htmlLabels: false,
  flowchart: { htmlLabels: false },
} as const;

/** The app's own Mermaid chunk. */
export async function importBundledMermaid(): Promise<MermaidModule> {
  const { default: mermaid } = await import("mermaid");
  return mermaid as unknown as MermaidModule;
}

/**
 * A loader over `importModule`: the first call starts the import and keeps the pending result, so every
 * later call shares it; a failed import is forgotten, so the next call tries again.
 */
export function createMermaidLoader(importModule: () => Promise<MermaidModule> = importBundledMermaid): MermaidLoader {
  let pending: Promise<MermaidRenderer> | null = null;
  return {
    loadMermaid() {
      pending ??= importModule().then(
        (mermaid) => {
          mermaid.initialize({ ...MERMAID_SETTINGS, flowchart: { ...MERMAID_SETTINGS.flowchart } });
          return { render: (id, text) => mermaid.render(id, text) };
        },
        (error: unknown) => {
          pending = null;
          throw error;
        },
      );
      return pending;
    },
  };
}
