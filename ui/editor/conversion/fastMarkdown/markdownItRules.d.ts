// markdown-it's own inline rules, which its type declarations leave out: the fast reading wraps some.
declare module "markdown-it/lib/rules_inline/backticks.mjs" {
  import type StateInline from "markdown-it/lib/rules_inline/state_inline.mjs";
  /** Reads a code span (or a run of backticks left as text) at the state's position. */
  export default function backticks(state: StateInline, silent: boolean): boolean;
}
