import { SourceEditor } from "../editor/source/SourceEditor";
import { useWorkspaceController } from "./controller/useWorkspaceController";
import { TabStrip } from "./tabs/TabStrip";
import { EditorArea } from "./layout/EditorArea";
import { OpeningPanel } from "./layout/OpeningPanel";
import { StartScreen } from "./layout/StartScreen";
import { WorkspaceLayout } from "./layout/WorkspaceLayout";
import { useAppliedTheme } from "./layout/useAppliedTheme";

/** The whole workspace: the layout filled with the parts the controller feeds. */
export function Workspace() {
  const { appearance, isDragOver, openDocument, opening, startScreen, tabStrip } = useWorkspaceController();
  useAppliedTheme(appearance.theme);
  const editorArea = opening ? (
    <OpeningPanel {...opening} />
  ) : openDocument ? (
    <EditorArea
      editor={openDocument.editor}
      source={openDocument.source ? <SourceEditor {...openDocument.source} /> : undefined}
    />
  ) : (
    <StartScreen {...startScreen} />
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
