import { useEffect, useRef } from "react";
import {
  isInputElement,
  isInsideModalDialog,
  workspaceShortcut,
  type ShortcutAction,
  type ShortcutSituation,
} from "./workspaceShortcuts";

/** One key-down listener on the window for the workspace's shortcuts, for as long as it exists. */
export function useWorkspaceShortcuts(
  situation: () => Omit<ShortcutSituation, "insideModalDialog" | "fromInputElement">,
  run: (action: ShortcutAction) => void,
): void {
  const latest = useRef({ situation, run });
  latest.current = { situation, run };
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const handled = workspaceShortcut(event, {
        ...latest.current.situation(),
        insideModalDialog: isInsideModalDialog(event.target),
        fromInputElement: isInputElement(event.target),
      });
      if (!handled) return;
      event.preventDefault();
      if (handled.action) latest.current.run(handled.action);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
