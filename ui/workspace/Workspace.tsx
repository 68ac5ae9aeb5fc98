import { useWorkspaceController } from "./controller/useWorkspaceController";
import { EditorArea } from "./layout/EditorArea";
import { StartScreen } from "./layout/StartScreen";
import { WorkspaceLayout } from "./layout/WorkspaceLayout";
import { useAppliedTheme } from "./layout/useAppliedTheme";

export function Workspace() {
  const controller = useWorkspaceController();
  const { appearanceSettings: settings } = controller;
  useAppliedTheme(settings.theme);
  const editorArea = controller.hasActiveDocument ? (
    <EditorArea editor={controller.editor} />
  ) : (
    <StartScreen
      recentFiles={controller.recentFiles}
      onNew={() => void controller.handleNew()}
      onOpen={() => void controller.handleOpen()}
      onOpenRecent={(path) => void controller.handleOpenRecent(path)}
    />
  );
  return (
    <WorkspaceLayout
      editorArea={editorArea}
      editorFontFamily={settings.editorFontFamily}
      codeFontFamily={settings.codeFontFamily}
      isDragOver={controller.isDragOver}
    />
  );
}
