import { SourceEditor } from "../editor/source/SourceEditor";
import { useWorkspaceController } from "./controller/useWorkspaceController";
import { TabStrip } from "./tabs/TabStrip";
import { EditorArea } from "./layout/EditorArea";
import { OpeningPanel } from "./layout/OpeningPanel";
import { StartScreen } from "./layout/StartScreen";
import { WorkspaceLayout } from "./layout/WorkspaceLayout";
import { useAppliedTheme } from "./appearance/useAppliedTheme";

/** The whole workspace: the layout filled with the parts the controller feeds. */
export function Workspace() {
  const { appearance, isDragOver, openDocument, opening, startScreen, tabStrip, zoom } = useWorkspaceController();
  useAppliedTheme(appearance.theme);
  // The document shown before stays mounted, only hidden, while another file is being opened: the
  // editor keeps its drawn blocks and focus handling, and a cancelled load shows it again as it was.
  const editorArea = (
    <>
      {opening ? <OpeningPanel {...opening} /> : null}
      {openDocument ? (
        <EditorArea
          editor={openDocument.editor}
          source={openDocument.source ? <SourceEditor {...openDocument.source} /> : undefined}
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
      tabStrip={<TabStrip {...tabStrip} />}
    />
  );
}
