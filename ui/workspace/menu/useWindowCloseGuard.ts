import { useEffect, useRef } from "react";
import type { DocumentOperationFlag } from "../flows/flowTypes";
import type { Notify } from "../prompts/promptTypes";
import { useWorkspaceServices } from "../services/WorkspaceServicesProvider";
import { createCloseRequestHandler } from "./closeWindowSequence";

export const CLOSE_HANDLER_FAILED_TITLE = "Could not register window close handler";

export interface WindowCloseGuardOptions {
  flag: DocumentOperationFlag;
  notify: Notify;
  closeDialogs(): void;
  askAboutUnsavedWork(): Promise<boolean>;
}

/**
 * Holds every close request of the window (close button, the system, the menu's Quit) for as long
 * as the workspace exists, and lets the window go only after the unsaved-work question.
 */
export function useWindowCloseGuard(options: WindowCloseGuardOptions): void {
  const { host } = useWorkspaceServices();
  const latest = useRef(options);
  latest.current = options;
  useEffect(() => {
    let released = false;
    const handler = createCloseRequestHandler({
      flag: latest.current.flag,
      isReleased: () => released,
      closeDialogs: () => latest.current.closeDialogs(),
      askAboutUnsavedWork: () => latest.current.askAboutUnsavedWork(),
      destroyWindow: host.destroyWindow,
      notifyError: (request) => latest.current.notify.error(request),
    });
    let stop: () => void = () => undefined;
    try {
      stop = host.onWindowCloseRequested(handler);
    } catch (failure) {
      latest.current.notify.error({
        title: CLOSE_HANDLER_FAILED_TITLE,
        message: failure instanceof Error ? failure.message : "Unknown error.",
      });
    }
    return () => {
      released = true;
      stop();
    };
  }, [host]);
}
