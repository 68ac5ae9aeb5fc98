import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";
import { createListenerSet } from "../../common/listenerSet";
import { createReadingAhead } from "../readingAhead";
import type { EditorSession } from "../editorSession";
import { NO_EDITOR_STATISTICS, sameStatistics, type DocumentStatistics } from "./documentStatistics";
import { createFormattedStatistics } from "./formattedStatistics";
import { createSourceStatistics } from "./sourceStatistics";
import { createTextCounter } from "./textCounts";

/**
 * The statistics of the text the user sees: the formatted editor's text, or in source mode the
 * source text. Follows every editor transaction and every change of the source editor; a result
 * equal to the one before is the same object, so the component does not render again.
 * `documentKey` (the active tab's id) changes when a tab's whole editor state is put in place.
 * A document just shown with many blocks is counted ahead, a slice at a time; meanwhile the figures
 * shown before stay, or none for another tab.
 */
export function useDocumentStatistics(session: EditorSession, documentKey: string): DocumentStatistics {
  const { editor, source, store } = session;
  // Made once for the component: what they cache stays valid for any document (blocks are
  // immutable), so switching back to a tab finds its blocks counted.
  const [counters] = useState(() => {
    const counter = createTextCounter();
    return { formatted: createFormattedStatistics(counter), source: createSourceStatistics(counter) };
  });
  const shown = useRef<{ key: string; statistics: DocumentStatistics }>({
    key: documentKey,
    statistics: NO_EDITOR_STATISTICS,
  });
  const [counted] = useState(createListenerSet);
  const [ahead] = useState(() =>
    createReadingAhead((deadline) => counters.formatted.countAhead(editor.state.doc, deadline), counted.notify),
  );
  useEffect(() => () => ahead.stop(), [ahead]);

  const subscribe = useCallback(
    (changed: () => void) => {
      editor.on("transaction", changed);
      const stopSource = source.subscribe(changed);
      const stopCounted = counted.subscribe(changed);
      return () => {
        editor.off("transaction", changed);
        stopSource();
        stopCounted();
      };
    },
    [editor, source, counted],
  );

  const read = (): DocumentStatistics => {
    let next = NO_EDITOR_STATISTICS;
    if (store.getState().hasActiveDocument) {
      const sourceState = source.getState();
      if (sourceState.mode) {
        next = counters.source.statistics(sourceState.text, sourceState.cursor);
      } else {
        const { doc, selection } = editor.state;
        if (counters.formatted.countsMany(doc)) {
          ahead.request();
          return shown.current.key === documentKey ? shown.current.statistics : NO_EDITOR_STATISTICS;
        }
        next = counters.formatted.statistics(doc, selection.head);
      }
    }
    const before = shown.current;
    if (before.key === documentKey && sameStatistics(before.statistics, next)) return before.statistics;
    shown.current = { key: documentKey, statistics: next };
    return next;
  };
  return useSyncExternalStore(subscribe, read, read);
}
