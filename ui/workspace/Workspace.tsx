import { OutlineSidebar } from "../editor/outline/OutlineSidebar";
import { SourceEditor } from "../editor/source/SourceEditor";
import { FrontMatterStrip } from "./keptContent/FrontMatterStrip";
import { LossyNotice } from "./keptContent/LossyNotice";
import { useWorkspaceController } from "./controller/useWorkspaceController";
import { TabStrip } from "./tabs/TabStrip";
import { EditorToolbar } from "./toolbar/EditorToolbar";
import { EditorArea } from "./layout/EditorArea";
import { OpeningPanel } from "./layout/OpeningPanel";
import { StartScreen } from "./layout/StartScreen";
import { WorkspaceStatusBar } from "./layout/StatusBar";
import { WorkspaceLayout } from "./layout/WorkspaceLayout";
import { useAppliedTheme } from "./appearance/useAppliedTheme";

/** The whole workspace: the layout filled with the parts the controller feeds. */
export function Workspace() {
  const { appearance, isDragOver, openDocument, outline, opening, startScreen, statusBar, tabStrip, toolbar, zoom } =
    useWorkspaceController();
  useAppliedTheme(appearance.theme);
  // The document shown before stays mounted, only hidden, while another file is being opened: the
  // editor keeps its drawn blocks and focus handling, and a cancelled load shows it again as it was.
  const editorArea = (
    <>
      {opening ? <OpeningPanel {...opening} /> : null}
      {openDocument ? (
        <EditorArea
          editor={openDocument.editor}
          outline={outline ? <OutlineSidebar {...outline} /> : undefined}
          source={openDocument.source ? <SourceEditor {...openDocument.source} /> : undefined}
          notice={openDocument.lossyNotice ? <LossyNotice {...openDocument.lossyNotice} /> : undefined}
          aboveEditor={openDocument.frontMatter ? <FrontMatterStrip {...openDocument.frontMatter} /> : undefined}
          hidden={opening !== null}
          zoom={zoom.level / 100}
        />
      ) : opening ? null : (
        <StartScreen {...startScreen} />
      )}
    </>
  );
  return (
    <WorkspaceLayout
      editorArea={editorArea}
      editorFontFamily={appearance.editorFontFamily}
      codeFontFamily={appearance.codeFontFamily}
      isDragOver={isDragOver}
      toolbar={<EditorToolbar {...toolbar} />}
      tabStrip={<TabStrip {...tabStrip} />}
      statusBar={<WorkspaceStatusBar documentKey={statusBar.documentKey} />}
    />
  );
}
