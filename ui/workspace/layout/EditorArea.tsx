import { EditorContent, type Editor } from "@tiptap/react";
import type { ReactNode } from "react";

export interface EditorAreaProps {
  editor: Editor;
  /** The outline panel beside the editor, when it is shown. */
  outline?: ReactNode;
  /** The Markdown source text area; when given, the formatted editor is hidden but stays mounted. */
  source?: ReactNode;
  /** A notice at the top of the document area. */
  notice?: ReactNode;
  /** What shows above the formatted editor's content, outside it (the front matter). */
  aboveEditor?: ReactNode;
  /** The zoom factor, level / 100. */
  zoom?: number;
  /** Kept mounted but not shown (another file is being opened). */
  hidden?: boolean;
}

/** The area of an open document: the scroll container with the zoomed editor inside it. */
export function EditorArea({
  editor,
  outline,
  source,
  notice,
  aboveEditor,
  zoom = 1,
  hidden = false,
}: EditorAreaProps) {
  const sourceMode = source !== undefined && source !== null;
  return (
    <div className="editor-main" style={hidden ? { display: "none" } : undefined}>
      {outline}
      <div className="editor-wrapper">
        {notice}
        <div className="editor-zoom" style={zoom === 1 ? undefined : { zoom }}>
          {source}
          <div className="formatted-editor" hidden={sourceMode}>
            {aboveEditor}
            <EditorContent editor={editor} className="editor-content" />
          </div>
        </div>
      </div>
    </div>
  );
}
