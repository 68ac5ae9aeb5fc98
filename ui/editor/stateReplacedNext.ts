// Loading a document replaces the editor's content in a transaction and then makes a fresh editor
// state for it, whose plug-ins start over from the loaded document. A plug-in whose work on that
// transaction would be thrown away at once (colouring every code block) looks for this meta and
// skips it.

/** The meta set on a transaction whose state is replaced by a fresh one right after. */
export const STATE_REPLACED_NEXT = "velluxStateReplacedNext";
