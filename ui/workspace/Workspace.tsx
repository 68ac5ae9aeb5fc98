import { SourceEditor } from "../editor/source/SourceEditor";
import { useWorkspaceController } from "./controller/useWorkspaceController";
import { TabStrip } from "./tabs/TabStrip";
import { EditorArea } from "./layout/EditorArea";
import { StartScreen } from "./layout/StartScreen";
import { WorkspaceLayout } from "./layout/WorkspaceLayout";
import { useAppliedTheme } from "./layout/useAppliedTheme";

export function Workspace() {
  const controller = useWorkspaceController();
  const { appearanceSettings: settings } = controller;
  useAppliedTheme(settings.theme);
  const editorArea = controller.hasActiveDocument ? (
    <EditorArea
      editor={controller.editor}
      source={
        controller.source.mode ? (
          <SourceEditor
            text={controller.source.text}
            documentRevision={controller.source.documentRevision}
            cursor={controller.source.cursor}
            scrollTop={controller.source.scrollTop}
            readOnly={controller.documentSwitching}
            onChange={controller.changeSource}
            onReportCursor={controller.reportSourceCursor}
          />
        ) : undefined
      }
    />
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
      tabStrip={
        <TabStrip
          tabs={controller.tabs}
          onActivate={controller.activateTab}
          onClose={(id) => void controller.closeTab(id)}
        />
      }
    />
  );
}
