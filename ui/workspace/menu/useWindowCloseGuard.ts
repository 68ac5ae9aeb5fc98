import { useEffect, useRef } from "react";
import { destroyWindow, onWindowCloseRequested } from "../../host/window";
import type { DocumentOperationFlag } from "../flows/flowTypes";
import type { Notify } from "../prompts/promptTypes";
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
  const latest = useRef(options);
  latest.current = options;
  useEffect(() => {
    let released = false;
    const handler = createCloseRequestHandler({
      flag: latest.current.flag,
      isReleased: () => released,
      closeDialogs: () => latest.current.closeDialogs(),
      askAboutUnsavedWork: () => latest.current.askAboutUnsavedWork(),
      destroyWindow,
      notifyError: (request) => latest.current.notify.error(request),
    });
    let stop: () => void = () => undefined;
    try {
      stop = onWindowCloseRequested(handler);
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
  }, []);
}
