import { describe, expect, it, vi } from "vitest";
import { createMermaidLoader, type MermaidModule } from "./mermaidLoader";

const fakeMermaid = (): MermaidModule => ({ initialize: vi.fn(), render: vi.fn(async () => ({ svg: "<svg/>" })) });

describe("loadMermaid", () => {
  it("imports once, shares the pending result and starts Mermaid with strict security and SVG labels", async () => {
    const mermaid = fakeMermaid();
    const importModule = vi.fn(async () => mermaid);
    const loader = createMermaidLoader(importModule);
    const [first, second] = await Promise.all([loader.loadMermaid(), loader.loadMermaid()]);
    expect(await loader.loadMermaid()).toBe(first);
    expect(second).toBe(first);
    expect(importModule).toHaveBeenCalledTimes(1);
    expect(mermaid.initialize).toHaveBeenCalledTimes(1);
    expect(mermaid.initialize).toHaveBeenCalledWith({
      startOnLoad: false,
      securityLevel: "strict",
      theme: "default",
      htmlLabels: false,
      flowchart: { htmlLabels: false },
    });
    await first.render("vellux-mermaid-1", "graph TD");
    expect(mermaid.render).toHaveBeenCalledWith("vellux-mermaid-1", "graph TD");
  });

  it("passes a failed import on and tries again on the next call", async () => {
    const mermaid = fakeMermaid();
    const importModule = vi
      .fn<() => Promise<MermaidModule>>()
      .mockRejectedValueOnce(new Error("offline chunk missing"))
      .mockResolvedValue(mermaid);
    const loader = createMermaidLoader(importModule);
    await expect(loader.loadMermaid()).rejects.toThrow("offline chunk missing");
    await expect(loader.loadMermaid()).resolves.toBeDefined();
    expect(importModule).toHaveBeenCalledTimes(2);
  });
});
