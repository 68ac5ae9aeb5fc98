// The window close over all tabs, with the real tabs, flows, editor and store.
import { describe, expect, it } from "vitest";
import type { CloseRequestEvent } from "../../host/window";
import { handleNew, saveWithNotifications } from "../flows/userFlows";
import type { SaveChangesChoice } from "../prompts/promptTypes";
import { tabWorkspace } from "../../testing/tabWorkspace";
import { CLOSE_FAILED_TITLE, createCloseRequestHandler } from "./closeWindowSequence";
import { askAboutUnsavedWork } from "./unsavedWorkQuestion";

const files = { "/d/a.md": "a\n", "/d/b.md": "b\n", "/d/c.md": "c\n" };

function closeRequest(): CloseRequestEvent {
  let prevented = false;
  return {
    preventDefault: () => {
      prevented = true;
    },
    get defaultPrevented() {
      return prevented;
    },
  };
}

/** Tabs a.md (Modified), b.md (active), c.md (Modified), and the close handler over them. */
async function windowWithModifiedTabs(
  saveChoices: SaveChangesChoice[],
  destroy: () => Promise<unknown> = async () => undefined,
) {
  const ws = tabWorkspace({ files, saveChoices });
  await ws.open("/d/a.md");
  await ws.type("!");
  await ws.open("/d/b.md");
  await ws.open("/d/c.md");
  await ws.type("?");
  ws.tabs.activateTab(ws.idOf("b.md"));
  let destroyed = 0;
  let dialogsClosed = 0;
  let released = false;
  const errors: { title: string; message?: string }[] = [];
  const handler = createCloseRequestHandler({
    flag: ws.flag,
    isReleased: () => released,
    closeDialogs: () => {
      dialogsClosed += 1;
    },
    askAboutUnsavedWork: () =>
      askAboutUnsavedWork({
        tabs: ws.tabs,
        flag: ws.flag,
        requestSaveChanges: ws.requestSaveChanges,
        saveWithNotifications: () => saveWithNotifications(ws.context),
        isStoreModified: () => ws.store.getState().isDirty,
      }),
    destroyWindow: async () => {
      await destroy();
      destroyed += 1;
    },
    notifyError: (request) => errors.push(request),
  });
  return {
    ws,
    handler,
    errors,
    destroyed: () => destroyed,
    dialogsClosed: () => dialogsClosed,
    release: () => {
      released = true;
    },
  };
}

describe("closing the window", () => {
  it("asks for each Modified tab; Discard then Cancel keeps the window, the active tab and both edits", async () => {
    const w = await windowWithModifiedTabs(["discard", "cancel"]);
    const event = closeRequest();
    await w.handler(event);
    expect(event.defaultPrevented).toBe(true);
    expect(w.ws.questions).toEqual([{ activePath: "/d/a.md" }, { activePath: "/d/c.md" }]);
    expect(w.destroyed()).toBe(0);
    expect(w.ws.strip()).toEqual(["a.md*", "b.md!", "c.md*"]);
    expect(w.ws.store.getState().currentFilePath).toBe("/d/b.md");
    expect(w.dialogsClosed()).toBe(1);
    expect(w.ws.flag.isSet()).toBe(false);
  });

  it("Save writes the tab, Discard writes nothing, and then the window goes", async () => {
    const w = await windowWithModifiedTabs(["save", "discard"]);
    await w.handler(closeRequest());
    expect(w.ws.host.readFile("/d/a.md")).toBe("a!\n");
    expect(w.ws.host.readFile("/d/c.md")).toBe("c\n");
    expect(w.destroyed()).toBe(1);
    expect(w.ws.store.getState().currentFilePath).toBe("/d/b.md");
  });

  it("Save on an untitled tab shows the save dialog; cancelling it keeps the window open", async () => {
    const ws = tabWorkspace({ files, saveChoices: ["save"] });
    await handleNew(ws.context);
    await ws.type("draft");
    const open = await askAboutUnsavedWork({
      tabs: ws.tabs,
      flag: ws.flag,
      requestSaveChanges: ws.requestSaveChanges,
      saveWithNotifications: () => saveWithNotifications(ws.context),
      isStoreModified: () => ws.store.getState().isDirty,
    });
    expect(open).toBe(false);
    expect(ws.host.callsOf("choose_save_file_path")).toHaveLength(1);
    expect(ws.strip()).toEqual(["Untitled*!"]);
  });

  it("does nothing while a document operation runs, a close is running, or after release", async () => {
    const w = await windowWithModifiedTabs([]);
    w.ws.flag.set();
    const whileSaving = closeRequest();
    await w.handler(whileSaving);
    expect(whileSaving.defaultPrevented).toBe(true);
    expect(w.ws.questions).toEqual([]);
    w.ws.flag.clear();

    const first = w.handler(closeRequest());
    await w.handler(closeRequest());
    expect(w.ws.questions).toHaveLength(1);
    w.ws.answer("cancel");
    await first;

    w.release();
    await w.handler(closeRequest());
    expect(w.ws.questions).toHaveLength(1);
    expect(w.destroyed()).toBe(0);
  });

  it("reports a failing destroy and keeps the window usable", async () => {
    const w = await windowWithModifiedTabs(["discard", "discard"], async () => {
      throw "The window is gone.";
    });
    await w.handler(closeRequest());
    expect(w.errors).toEqual([{ title: CLOSE_FAILED_TITLE, message: "The window is gone." }]);
    expect(w.ws.flag.isSet()).toBe(false);
  });
});
