import {
  Bold,
  Code,
  FileCode,
  FileDown,
  FilePlus,
  FolderOpen,
  FolderTree,
  Heading,
  Image,
  Italic,
  Link,
  List,
  ListOrdered,
  PanelLeft,
  Redo2,
  RefreshCw,
  Save,
  SaveAll,
  SquareCheckBig,
  Table,
  Type,
  Undo2,
  Unlink,
} from "lucide-react";
import { CODE_LANGUAGES } from "../../editor/codeBlocks/languages";
import type { FormattingCommand, FormattingState } from "./formattingTypes";
import { baseName } from "../paths/documentPaths";
import { IconButton, ToolbarSelect } from "./toolbarControls";
import { ToolbarRow, type ToolbarGroup } from "./ToolbarRow";
import "./toolbar.css";

/** Undo and Redo of whichever editor is shown. */
export interface ToolbarHistory {
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  undo(): void;
  redo(): void;
}

/** The formatted editor's controls; absent in source mode or without a document. */
export interface ToolbarFormatting {
  readonly state: FormattingState;
  run(command: FormattingCommand): void;
  setLanguage(language: string): void;
}

/** The display zoom the toolbar shows and sets. */
export interface ToolbarZoom {
  readonly level: number;
  readonly levels: readonly number[];
  select(level: number): void;
}

/** The workspace's actions behind the toolbar's file and view buttons. */
export interface ToolbarActions {
  toggleBrowser(): void;
  newDocument(): void;
  open(): void;
  openRecent(path: string): void;
  reload(): void;
  save(): void;
  saveAs(): void;
  /** Absent until the export exists; its button is disabled meanwhile. */
  exportHtml?(): void;
  exportPdf?(): void;
  toggleSource(): void;
  /** Absent until find exists. */
  find?(): void;
  toggleOutline(): void;
  /** Given only outside the desktop host, where the menu's Settings… is missing. */
  settings?(): void;
}

export interface EditorToolbarProps {
  readonly sourceMode: boolean;
  readonly canToggleSource: boolean;
  readonly history: ToolbarHistory;
  readonly formatting: ToolbarFormatting | null;
  readonly zoom: ToolbarZoom;
  readonly recentFiles: readonly string[];
  readonly canReload: boolean;
  readonly highlightReload: boolean;
  readonly isBrowserVisible: boolean;
  readonly isOutlineVisible: boolean;
  readonly actions: ToolbarActions;
}

const LANGUAGE_OPTIONS = CODE_LANGUAGES.map((language) => ({ value: language, label: language }));

/** The row of controls under the menu: file actions, history, formatting, inserts, view and zoom. */
export function EditorToolbar(props: EditorToolbarProps) {
  const { actions, formatting, history } = props;
  const state = formatting?.state ?? null;
  const run = (command: FormattingCommand) => () => formatting?.run(command);
  const off = formatting === null;
  const button = (key: string, control: Parameters<typeof IconButton>[0]) => ({
    key,
    control: <IconButton {...control} />,
  });

  const groups: ToolbarGroup[] = [
    {
      name: "File actions",
      controls: [
        button("browser", {
          title: "Toggle file browser",
          icon: FolderTree,
          onClick: actions.toggleBrowser,
          active: props.isBrowserVisible,
        }),
        button("new", { title: "New document (Ctrl/Cmd+N)", icon: FilePlus, onClick: actions.newDocument }),
        button("open", { title: "Open Markdown file (Ctrl/Cmd+O)", icon: FolderOpen, onClick: actions.open }),
        {
          key: "recent",
          control: (
            <ToolbarSelect
              className="toolbar-recent-select"
              title="Recent files"
              value=""
              options={[
                { value: "", label: "Recent Files…" },
                ...props.recentFiles.map((path) => ({ value: path, label: baseName(path) })),
              ]}
              onChange={(path) => {
                if (path) actions.openRecent(path);
              }}
            />
          ),
        },
        button("reload", {
          title: props.canReload
            ? "Reload current file from disk (Ctrl/Cmd+Alt+R)"
            : "Reload is available only for saved files",
          icon: RefreshCw,
          onClick: actions.reload,
          disabled: !props.canReload,
          recommended: props.highlightReload,
        }),
        button("save", { title: "Save file (Ctrl/Cmd+S)", icon: Save, onClick: actions.save }),
        button("save-as", { title: "Save as... (Ctrl/Cmd+Shift+S)", icon: SaveAll, onClick: actions.saveAs }),
        button("export-html", {
          title: "Export as HTML",
          icon: FileCode,
          onClick: () => actions.exportHtml?.(),
          disabled: !actions.exportHtml,
        }),
        button("export-pdf", {
          title: "Export as PDF",
          icon: FileDown,
          onClick: () => actions.exportPdf?.(),
          disabled: !actions.exportPdf,
        }),
      ],
    },
    {
      name: "History",
      controls: [
        button("undo", { title: "Undo (Ctrl/Cmd+Z)", icon: Undo2, onClick: history.undo, disabled: !history.canUndo }),
        button("redo", {
          title: "Redo (Ctrl/Cmd+Shift+Z)",
          icon: Redo2,
          onClick: history.redo,
          disabled: !history.canRedo,
        }),
      ],
    },
    {
      name: "Formatting",
      controls: [
        button("bold", {
          title: "Bold (Ctrl+B)",
          icon: Bold,
          onClick: run("bold"),
          disabled: off,
          active: state?.bold,
        }),
        button("italic", {
          title: "Italic (Ctrl+I)",
          icon: Italic,
          onClick: run("italic"),
          disabled: off,
          active: state?.italic,
        }),
        button("heading", {
          title: state?.headingTitle ?? "Heading: Normal → H1",
          icon: Heading,
          onClick: run("heading"),
          disabled: !state?.canHeading,
          active: state !== null && state.headingLevel !== null,
        }),
        button("bullet-list", {
          title: "List",
          icon: List,
          onClick: run("bulletList"),
          disabled: !state?.canBulletList,
          active: state?.bulletList,
        }),
        button("ordered-list", {
          title: "Ordered list",
          icon: ListOrdered,
          onClick: run("orderedList"),
          disabled: !state?.canOrderedList,
          active: state?.orderedList,
        }),
        button("code-block", {
          title: "Code block",
          icon: Code,
          onClick: run("codeBlock"),
          disabled: !state?.canCodeBlock,
          active: state?.codeBlock,
        }),
        {
          key: "code-language",
          control: (
            <ToolbarSelect
              className="code-language-control"
              caption="Code:"
              active={state?.codeLanguage != null}
              title={
                state?.codeLanguage != null
                  ? "Set active code block language"
                  : "Place caret inside a code block to change language"
              }
              value={state?.codeLanguage ?? "plaintext"}
              options={LANGUAGE_OPTIONS}
              disabled={off || state?.codeLanguage == null}
              onChange={(language) => formatting?.setLanguage(language)}
            />
          ),
        },
      ],
    },
    {
      name: "Insert",
      controls: [
        button("link", { title: "Insert link", icon: Link, onClick: run("link"), disabled: off, active: state?.link }),
        button("unlink", { title: "Remove link", icon: Unlink, onClick: run("unlink"), disabled: off || !state?.link }),
        button("task-list", {
          title: "Insert task list",
          icon: SquareCheckBig,
          onClick: run("taskList"),
          disabled: !state?.canTaskList,
          active: state?.taskList,
        }),
        button("table", {
          title: "Insert table",
          icon: Table,
          onClick: run("table"),
          disabled: !state?.canTable,
          active: state?.table,
        }),
        button("image", { title: "Insert image from URL", icon: Image, onClick: run("image"), disabled: off }),
      ],
    },
    {
      name: "View",
      controls: [
        button("source", {
          title: "Toggle Markdown source",
          icon: FileCode,
          onClick: actions.toggleSource,
          disabled: !props.canToggleSource,
          active: props.sourceMode,
          pressed: props.sourceMode,
          defaultStroke: true,
        }),
        button("find", {
          title: "Find (Ctrl/Cmd+F)",
          icon: "⌕",
          onClick: () => actions.find?.(),
          disabled: !actions.find,
        }),
        button("outline", {
          title: "Toggle outline",
          icon: PanelLeft,
          onClick: actions.toggleOutline,
          active: props.isOutlineVisible,
        }),
        ...(actions.settings ? [button("settings", { title: "Settings", icon: Type, onClick: actions.settings })] : []),
      ],
    },
    {
      name: "Editor zoom",
      controls: [
        {
          key: "zoom",
          control: (
            <ToolbarSelect
              className="zoom-control"
              caption="Zoom:"
              title="Editor zoom (Ctrl + mouse wheel)"
              label="Editor zoom"
              value={String(props.zoom.level)}
              options={props.zoom.levels.map((level) => ({ value: String(level), label: `${level}%` }))}
              onChange={(value) => props.zoom.select(Number(value))}
            />
          ),
        },
      ],
    },
  ];
  return <ToolbarRow groups={groups} />;
}
