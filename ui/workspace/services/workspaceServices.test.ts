// The workspace's live objects as start-up makes them: the editor session writes into the store it
// was made with, and two sets of services share nothing.
import { describe, expect, it, vi } from "vitest";
import { createInProcessRunner } from "../../editor/conversion/conversionRunner";
import { TestHost } from "../../testing/testHost";
import { loadDocument } from "../flows/documentFlows";
import { createWorkspaceServices, documentFlowServices, type WorkspaceServices } from "./workspaceServices";

function servicesWith(files: Record<string, string>): { services: WorkspaceServices; host: TestHost } {
  const host = new TestHost({ files });
  return { services: createWorkspaceServices({ transport: host, runner: createInProcessRunner() }), host };
}

async function open(services: WorkspaceServices, path: string): Promise<void> {
  const { html } = await loadDocument(documentFlowServices(services), path, "open");
  services.session.setEditorHtml(html);
}

describe("the workspace's services", () => {
  it("keep the store's Markdown current as the editor changes; a result that changes nothing notifies nobody", async () => {
    const { services } = servicesWith({ "/d/a.md": "* a\n" });
    const { store, session } = services;
    await open(services, "/d/a.md");
    let notified = 0;
    store.subscribe(() => (notified += 1));
    expect(await session.conversions.reconcileCanonicalFromEditorHtml(session.getEditorHtml())).toBe("- a\n");
    expect(notified).toBe(0);
    session.editor.chain().focus("end").insertContent("b").run();
    await vi.waitFor(() =>
      expect(store.getState()).toMatchObject({ isDirty: true, currentCanonicalMarkdown: "- ab\n" }),
    );
  });

  it("made twice, share no document, editor or host", async () => {
    const first = servicesWith({ "/d/a.md": "a\n" });
    const second = servicesWith({});
    await open(first.services, "/d/a.md");
    first.services.session.editor.chain().focus("end").insertContent("!").run();
    await vi.waitFor(() => expect(first.services.store.getState().isDirty).toBe(true));
    expect(second.services.store.getState()).toMatchObject({ hasActiveDocument: false, isDirty: false });
    expect(second.services.session.getEditorHtml()).toBe("<p></p>");
    expect(second.host.calls).toEqual([]);
  });
});
