import { Profiler, act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createModeSwitch } from "../../editor/source/sourceModeSwitch";
import { tabWorkspace, type TabWorkspace } from "../../testing/tabWorkspace";
import { WorkspaceServicesProvider } from "../services/WorkspaceServicesProvider";
import { StatusBar, WorkspaceStatusBar, type StatusBarProps } from "./StatusBar";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;

beforeEach(() => {
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

const $ = (selector: string) => container.querySelector<HTMLElement>(selector);
const texts = (selector: string) => [...container.querySelectorAll(selector)].map((element) => element.textContent);

const STATISTICS = { lines: 12, words: 34, characters: 210, line: 3, column: 7 };
const DOCUMENT: StatusBarProps = {
  hasActiveDocument: true,
  currentFilePath: "/home/ada/notes/plan.md",
  statistics: STATISTICS,
  markdownBytes: 1234,
  isDirty: false,
  hasExternalChangeWarning: false,
};

describe("the status bar", () => {
  it("shows a document's name, statistics with their titles, size and Saved", () => {
    act(() => root.render(<StatusBar {...DOCUMENT} />));
    const bar = $(".status-bar")!;
    expect(bar.getAttribute("role")).toBe("status");
    expect(bar.getAttribute("aria-live")).toBe("polite");
    expect([...bar.children].map((child) => child.className)).toEqual([
      "status-path",
      "status-statistics",
      "status-right",
    ]);
    expect($(".status-path")!.textContent).toBe("plan.md");
    expect($(".status-path")!.title).toBe("/home/ada/notes/plan.md");
    const group = $(".status-statistics")!;
    expect(group.getAttribute("aria-label")).toBe("Document statistics");
    expect(group.getAttribute("aria-live")).toBe("off");
    expect(
      [...group.children].map((child) => [child.className, child.textContent, (child as HTMLElement).title]),
    ).toEqual([
      ["status-lines", "Lines: 12", "Logical text lines; wrapping does not add lines"],
      ["status-words", "Words: 34", ""],
      ["status-characters", "Chars: 210", "Unicode characters including spaces and line breaks"],
      ["status-cursor", "Ln 3, Col 7", "Cursor in editor text (active end of selection), starting at 1"],
    ]);
    expect([...$(".status-right")!.children].map((child) => [child.className, child.textContent])).toEqual([
      ["status-size", "1234 B"],
      ["status-dirty is-saved", "Saved"],
    ]);
    expect($(".status-size")!.title).toBe("Current Markdown size in UTF-8 bytes (content to save)");
  });

  it.each<[string, Partial<StatusBarProps>, string | null, string[]]>([
    ["no document", { hasActiveDocument: false, currentFilePath: null }, "No document", ["Saved"]],
    ["an untitled document", { currentFilePath: null, isDirty: true }, "Untitled", ["1234 B", "Modified"]],
    [
      "a file changed by another program",
      { hasExternalChangeWarning: true, markdownBytes: 0 },
      "plan.md",
      ["External change detected", "0 B", "Saved"],
    ],
    ["a Windows path", { currentFilePath: "C:\\Users\\ada\\todo.md" }, "todo.md", ["1234 B", "Saved"]],
  ])("with %s", (_, changes, name, right) => {
    const props = { ...DOCUMENT, ...changes };
    act(() => root.render(<StatusBar {...props} />));
    expect($(".status-path")!.textContent).toBe(name);
    expect($(".status-path")!.hasAttribute("title")).toBe(props.currentFilePath !== null);
    expect($(".status-statistics") !== null).toBe(props.hasActiveDocument);
    expect(texts(".status-right > *")).toEqual(right);
    expect($(".status-dirty")!.classList.contains(props.isDirty ? "is-modified" : "is-saved")).toBe(true);
  });
});

describe("the workspace's status bar", () => {
  function renderBar(ws: TabWorkspace, onRender = () => {}) {
    const key = () => ws.tabs.getState().tabs.find((tab) => tab.active)?.id ?? "none";
    const draw = () =>
      root.render(
        <WorkspaceServicesProvider services={ws.services}>
          <Profiler id="bar" onRender={onRender}>
            <WorkspaceStatusBar documentKey={key()} />
          </Profiler>
        </WorkspaceServicesProvider>,
      );
    act(draw);
    return () => act(draw);
  }
  const figures = () => texts(".status-statistics > *").join(" | ");

  it("counts the opened file, follows the cursor, source mode and typing", async () => {
    const ws = tabWorkspace({ files: { "/d/notes.md": "# Title\n\nsome text\r\n" } });
    const modeSwitch = createModeSwitch({
      session: ws.services.session,
      flag: ws.flag,
      isModalDialogOpen: () => false,
      notifyError: () => {},
    });
    renderBar(ws);
    expect($(".status-path")!.textContent).toBe("No document");
    await act(() => ws.open("/d/notes.md"));
    expect($(".status-path")!.textContent).toBe("notes.md");
    // The cursor starts at the start; the size is that of the canonical Markdown (LF line ends).
    expect(figures()).toBe("Lines: 2 | Words: 3 | Chars: 15 | Ln 1, Col 1");
    expect(texts(".status-right > *")).toEqual(["19 B", "Saved"]);
    act(() => ws.editor.commands.setTextSelection(11));
    expect(figures()).toBe("Lines: 2 | Words: 3 | Chars: 15 | Ln 2, Col 4");

    // Source mode counts the syntax, and the size is that of the file's text as loaded.
    await act(() => modeSwitch.toggle());
    expect(ws.source.getState().mode).toBe(true);
    expect(figures()).toBe("Lines: 4 | Words: 3 | Chars: 19 | Ln 1, Col 1");
    expect(texts(".status-right > *")).toEqual(["20 B", "Saved"]);
    act(() => ws.source.reportCursor(9, 0));
    expect(figures()).toBe("Lines: 4 | Words: 3 | Chars: 19 | Ln 3, Col 1");
    act(() => ws.source.change("# Title\n\nsome text!\n"));
    expect(figures()).toBe("Lines: 4 | Words: 3 | Chars: 20 | Ln 3, Col 1");
    expect(texts(".status-right > *")).toEqual(["20 B", "Modified"]);

    await act(() => modeSwitch.toggle());
    await act(() => ws.type(" more"));
    expect(figures()).toBe("Lines: 2 | Words: 4 | Chars: 21 | Ln 2, Col 16");
    expect(texts(".status-right > *")).toEqual(["25 B", "Modified"]);
  });

  it("does not draw the bar again when a transaction leaves the figures as they are", async () => {
    const ws = tabWorkspace({ files: { "/d/a.md": "alpha beta\n" } });
    const onRender = vi.fn();
    renderBar(ws, onRender);
    await act(() => ws.open("/d/a.md"));
    onRender.mockClear();
    act(() => {
      ws.editor.view.dispatch(ws.editor.state.tr.setMeta("unrelated", true));
    });
    expect(onRender).not.toHaveBeenCalled();
    act(() => ws.editor.commands.setTextSelection(3));
    expect(onRender).toHaveBeenCalled();
  });

  it("shows the other document's figures after a tab switch", async () => {
    const ws = tabWorkspace({ files: { "/d/a.md": "one\n", "/d/b.md": "two words\n\nand more\n" } });
    const redraw = renderBar(ws);
    await act(() => ws.open("/d/a.md"));
    await act(() => ws.open("/d/b.md"));
    redraw();
    expect(figures()).toBe("Lines: 2 | Words: 4 | Chars: 18 | Ln 1, Col 1");
    act(() => ws.tabs.activateTab(ws.idOf("a.md")));
    redraw();
    expect($(".status-path")!.textContent).toBe("a.md");
    expect(figures()).toBe("Lines: 1 | Words: 1 | Chars: 3 | Ln 1, Col 1");
  });
});
