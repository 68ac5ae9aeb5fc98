import { act, type ReactNode } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AppUxProvider, useAppUx } from "./AppUxProvider";
import type { AppUx } from "./promptTypes";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;
let ux: AppUx;

function Capture() {
  ux = useAppUx();
  return <input aria-label="editor stand-in" />;
}

function render(node: ReactNode) {
  act(() => root.render(node));
}

beforeEach(() => {
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  render(
    <AppUxProvider>
      <Capture />
    </AppUxProvider>,
  );
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  vi.useRealTimers();
});

const $ = <T extends Element = HTMLElement>(selector: string) => container.querySelector<T>(selector);
const $$ = (selector: string) => [...container.querySelectorAll<HTMLElement>(selector)];
const buttonNamed = (text: string) => $$(".confirm-actions button").find((button) => button.textContent === text)!;

function press(key: string, target: EventTarget = document.activeElement ?? window) {
  const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

function click(element: HTMLElement) {
  act(() => element.click());
}

function typeInto(input: HTMLInputElement, text: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  act(() => {
    setter.call(input, text);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

async function settle() {
  await act(async () => {
    await Promise.resolve();
  });
}

describe("notifications", () => {
  it("numbers notifications from 1 and removes each after its duration", () => {
    vi.useFakeTimers();
    act(() => {
      ux.notify.error({ title: "Save failed", message: "Disk full." });
      ux.notify.info({ title: "Reloaded from disk" });
      ux.notify.warning({ title: "Could not reopen last file", message: "gone", timeoutMs: 3200 });
    });
    const toasts = $$(".toast");
    expect(toasts.map((toast) => toast.dataset.toastId)).toEqual(["1", "2", "3"]);
    expect(toasts.map((toast) => toast.className)).toEqual([
      "toast toast-error",
      "toast toast-info",
      "toast toast-warning",
    ]);
    expect(toasts[0].textContent).toContain("Disk full.");
    expect(toasts[1].querySelector(".toast-message")).toBeNull();

    act(() => void vi.advanceTimersByTime(3199));
    expect($$(".toast")).toHaveLength(3);
    act(() => void vi.advanceTimersByTime(1));
    expect($$(".toast .toast-title").map((title) => title.textContent)).toEqual(["Save failed", "Reloaded from disk"]);
    act(() => void vi.advanceTimersByTime(600));
    expect($$(".toast .toast-title").map((title) => title.textContent)).toEqual(["Save failed"]);
    act(() => void vi.advanceTimersByTime(6500 - 3800 - 1));
    expect($$(".toast")).toHaveLength(1);
    act(() => void vi.advanceTimersByTime(1));
    expect($$(".toast")).toHaveLength(0);
  });

  it("closes a notification at once with its close button; its timer later changes nothing", () => {
    vi.useFakeTimers();
    act(() => {
      ux.notify.success({ title: "Saved" });
    });
    click($('[aria-label="Dismiss notification"]')!);
    expect($$(".toast")).toHaveLength(0);
    act(() => {
      ux.notify.info({ title: "Later" });
    });
    act(() => void vi.advanceTimersByTime(3800));
    expect($$(".toast")).toHaveLength(0);
    expect($(".toast-viewport")!.getAttribute("aria-live")).toBe("polite");
  });
});

describe("confirmations", () => {
  it("shows two requests one after the other", async () => {
    let first: Promise<boolean> = Promise.resolve(false);
    let second: Promise<boolean> = Promise.resolve(false);
    act(() => {
      first = ux.confirm({ title: "First?", message: "one" });
      second = ux.confirm({ title: "Second?", message: "two", confirmLabel: "Go" });
    });
    expect($$(".confirm-dialog")).toHaveLength(1);
    expect($("#confirm-title")!.textContent).toBe("First?");
    click(buttonNamed("Confirm"));
    expect($("#confirm-title")!.textContent).toBe("Second?");
    click(buttonNamed("Cancel"));
    expect($(".confirm-overlay")).toBeNull();
    expect(await first).toBe(true);
    expect(await second).toBe(false);
  });

  it("focuses the cancel button, answers Escape with cancel and leaves Enter to the browser", async () => {
    let answer: Promise<boolean> = Promise.resolve(true);
    act(() => {
      answer = ux.confirm({
        title: "Discard unsaved changes?",
        message: "Your unsaved edits will be lost.",
        variant: "danger",
      });
    });
    expect(document.activeElement).toBe(buttonNamed("Cancel"));
    expect(buttonNamed("Confirm").className).toBe("danger");
    expect(press("Enter").defaultPrevented).toBe(false);
    expect($(".confirm-dialog")).not.toBeNull();
    expect(press("Escape").defaultPrevented).toBe(true);
    expect(await answer).toBe(false);
  });

  it("confirms on Enter only when asked to", async () => {
    let answer: Promise<boolean> = Promise.resolve(false);
    act(() => {
      answer = ux.confirm({ title: "Replace?", message: "x", confirmOnEnter: true });
    });
    expect(buttonNamed("Confirm").className).toBe("primary");
    expect(press("Enter").defaultPrevented).toBe(true);
    expect(await answer).toBe(true);
  });

  it.each([
    ["Save", "save"],
    ["Discard", "discard"],
    ["Cancel", "cancel"],
  ])("answers the save question's %s button with %j", async (label, expected) => {
    let answer: Promise<string> = Promise.resolve("");
    act(() => {
      answer = ux.requestSaveChanges();
    });
    expect($("#confirm-title")!.textContent).toBe("Save changes before switching files?");
    expect($$(".confirm-actions button").map((button) => button.textContent)).toEqual(["Cancel", "Discard", "Save"]);
    click(buttonNamed(label));
    expect(await answer).toBe(expected);
  });

  it("answers Escape on the save question with cancel, and Enter does not save", async () => {
    let answer: Promise<string> = Promise.resolve("");
    act(() => {
      answer = ux.requestSaveChanges();
    });
    expect(press("Enter").defaultPrevented).toBe(false);
    press("Escape");
    expect(await answer).toBe("cancel");
  });

  it("gives the focus back to where it was before the first prompt once the last one closes", async () => {
    const editor = container.querySelector<HTMLInputElement>('[aria-label="editor stand-in"]')!;
    editor.focus();
    act(() => {
      void ux.confirm({ title: "One", message: "1" });
      void ux.requestSaveChanges();
    });
    expect(document.activeElement).not.toBe(editor);
    click(buttonNamed("Cancel"));
    expect(document.activeElement).toBe(buttonNamed("Cancel"));
    press("Escape");
    await settle();
    expect(document.activeElement).toBe(editor);
  });
});

describe("text input", () => {
  it("fills, focuses and selects the field, validates on submit and answers the text as typed", async () => {
    let answer: Promise<string | null> = Promise.resolve(null);
    act(() => {
      answer = ux.requestInput({
        title: "Rename file",
        label: "Name",
        initialValue: "notes.md",
        validation: (value) => (value.endsWith(".md") ? null : "The file name must end with .md."),
      });
    });
    const field = $<HTMLInputElement>(".dialog-input")!;
    expect($(".dialog-input-label")!.textContent).toContain("Name");
    expect(document.activeElement).toBe(field);
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, "notes.md".length]);
    expect(field.getAttribute("spellcheck")).toBe("false");

    typeInto(field, " draft");
    act(() => field.form!.requestSubmit());
    expect($(".dialog-input-error")!.textContent).toBe("The file name must end with .md.");
    expect(field.value).toBe(" draft");

    typeInto(field, " draft.md ");
    expect($(".dialog-input-error")).toBeNull();
    typeInto(field, " draft.md");
    act(() => field.form!.requestSubmit());
    expect(await answer).toBe(" draft.md");
  });

  it("swallows Enter in the field when Enter must not submit, and answers Escape with null", async () => {
    let answer: Promise<string | null> = Promise.resolve("");
    act(() => {
      answer = ux.requestInput({ title: "Link", confirmOnEnter: false });
    });
    expect($(".dialog-input-label")!.textContent).toBe("Value");
    expect(press("Enter", $(".dialog-input")!).defaultPrevented).toBe(true);
    expect($(".confirm-dialog")).not.toBeNull();
    expect(press("Escape").defaultPrevented).toBe(true);
    expect(await answer).toBeNull();
  });
});

describe("useAppUx", () => {
  it("fails outside the provider", () => {
    const quiet = vi.spyOn(console, "error").mockImplementation(() => undefined);
    // React reports the render error through the window as well; keep the test output clean.
    const swallow = (event: Event) => event.preventDefault();
    window.addEventListener("error", swallow);
    const outside = createRoot(document.createElement("div"));
    function Orphan() {
      useAppUx();
      return null;
    }
    expect(() => act(() => outside.render(<Orphan />))).toThrow("useAppUx must be used inside AppUxProvider");
    window.removeEventListener("error", swallow);
    quiet.mockRestore();
  });
});
