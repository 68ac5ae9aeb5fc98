// Before the window goes away: every Modified tab, in strip order, is shown and asked about.
// Save writes it (an untitled one asks for a path), Discard moves on, Cancel stops everything.
// Nothing is closed here; the answer decides whether the window may go as a whole.
import type { DocumentOperationFlag } from "../flows/flowTypes";
import type { SaveChangesChoice } from "../prompts/promptTypes";
import type { TabWalker } from "../tabs/tabLayer";

export interface UnsavedWorkDependencies {
  tabs: TabWalker;
  flag: DocumentOperationFlag;
  requestSaveChanges(): Promise<SaveChangesChoice>;
  /** The Save flow's steps with its notifications; the caller holds the operation flag. */
  saveWithNotifications(): Promise<void>;
  isStoreModified(): boolean;
}

/** Answers true when the window may close: nothing is unsaved any more, or the user let it go. */
export async function askAboutUnsavedWork(deps: UnsavedWorkDependencies): Promise<boolean> {
  if (deps.flag.isSet()) return false;
  deps.flag.set();
  const { tabs } = deps;
  try {
    const remembered = tabs.activeTabId();
    const returnToRemembered = () => {
      if (remembered !== null && tabs.tabIds().includes(remembered)) tabs.activateForced(remembered);
    };
    tabs.storeActiveSnapshot();
    for (const id of tabs.tabIds()) {
      if (!tabs.isTabModified(id)) continue;
      tabs.activateForced(id);
      const choice = await deps.requestSaveChanges();
      if (choice === "cancel") {
        returnToRemembered();
        return false;
      }
      if (choice === "save") {
        await deps.saveWithNotifications();
        if (deps.isStoreModified()) {
          returnToRemembered();
          return false;
        }
        tabs.storeActiveSnapshot();
      }
    }
    returnToRemembered();
    return true;
  } finally {
    deps.flag.clear();
  }
}
