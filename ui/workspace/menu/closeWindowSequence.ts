// What happens when the window is asked to close (its close button, the system, the menu's Quit):
// the request is always held first, and the window goes only after the unsaved-work question.
import type { CloseRequestEvent } from "../../host/window";
import type { DocumentOperationFlag } from "../flows/flowTypes";
import type { NotificationRequest } from "../prompts/promptTypes";

export const CLOSE_FAILED_TITLE = "Could not close window";

export interface CloseSequenceDependencies {
  flag: DocumentOperationFlag;
  /** The handler was released (the workspace went away). */
  isReleased(): boolean;
  closeDialogs(): void;
  askAboutUnsavedWork(): Promise<boolean>;
  destroyWindow(): Promise<unknown>;
  notifyError(request: NotificationRequest): void;
}

export function createCloseRequestHandler(
  deps: CloseSequenceDependencies,
): (event: CloseRequestEvent) => Promise<void> {
  let running = false;
  return async (event) => {
    event.preventDefault();
    if (deps.isReleased() || running || deps.flag.isSet()) return;
    running = true;
    try {
      deps.closeDialogs();
      if (!(await deps.askAboutUnsavedWork())) return;
      await deps.destroyWindow();
    } catch (failure) {
      const message =
        failure instanceof Error ? failure.message : typeof failure === "string" ? failure : "Unknown error.";
      deps.notifyError({ title: CLOSE_FAILED_TITLE, message });
    } finally {
      running = false;
    }
  };
}
