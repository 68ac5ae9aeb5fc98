import { Extension } from "@tiptap/core";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { Plugin, PluginKey } from "@tiptap/pm/state";
import { Decoration, DecorationSet } from "@tiptap/pm/view";

/** One match of find and replace: a document range, and whether it is the current match. */
export interface SearchMatch {
  from: number;
  to: number;
  current: boolean;
}

export const searchHighlightsKey = new PluginKey<DecorationSet>("searchHighlights");

function decorate(doc: ProseMirrorNode, matches: readonly SearchMatch[]): DecorationSet {
  return DecorationSet.create(
    doc,
    matches.map((m) =>
      Decoration.inline(m.from, m.to, { class: m.current ? "search-match search-match-current" : "search-match" }),
    ),
  );
}

/** Replaces the highlighted matches; dispatch the returned transaction's meta with the view. */
export function searchHighlightsMeta(matches: readonly SearchMatch[]): {
  key: PluginKey;
  value: readonly SearchMatch[];
} {
  return { key: searchHighlightsKey, value: matches };
}

// Decorations for the matches of find and replace. The set starts empty and is replaced by a
// transaction carrying the new matches as meta; document changes move the existing decorations.
export const searchHighlights = Extension.create({
  name: "searchHighlights",
  addProseMirrorPlugins() {
    return [
      new Plugin<DecorationSet>({
        key: searchHighlightsKey,
        state: {
          init: () => DecorationSet.empty,
          apply(tr, set) {
            const matches = tr.getMeta(searchHighlightsKey) as readonly SearchMatch[] | undefined;
            if (matches) return decorate(tr.doc, matches);
            return tr.docChanged ? set.map(tr.mapping, tr.doc) : set;
          },
        },
        props: {
          decorations(state) {
            return searchHighlightsKey.getState(state);
          },
        },
      }),
    ];
  },
});
