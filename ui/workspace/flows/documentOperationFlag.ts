import type { DocumentOperationFlag } from "./flowTypes";

/** One flag for the whole workspace: at most one document operation runs at a time. */
export function createDocumentOperationFlag(): DocumentOperationFlag {
  let running = false;
  return {
    isSet: () => running,
    set: () => {
      running = true;
    },
    clear: () => {
      running = false;
    },
  };
}
