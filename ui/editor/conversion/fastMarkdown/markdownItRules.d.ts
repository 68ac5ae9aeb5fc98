// markdown-it's own inline rules, which its type declarations leave out: the fast reading wraps some.
declare module "markdown-it/lib/rules_inline/backticks.mjs" {
  import type StateInline from "markdown-it/lib/rules_inline/state_inline.mjs";
  /** Reads a code span (or a run of backticks left as text) at the state's position. */
  export default function backticks(state: StateInline, silent: boolean): boolean;
}

declare module "markdown-it/lib/rules_inline/link.mjs" {
  import type StateInline from "markdown-it/lib/rules_inline/state_inline.mjs";
  /** Reads a link at the state's position. */
  export default function link(state: StateInline, silent: boolean): boolean;
}

declare module "markdown-it/lib/rules_inline/image.mjs" {
  import type StateInline from "markdown-it/lib/rules_inline/state_inline.mjs";
  /** Reads an image at the state's position. */
  export default function image(state: StateInline, silent: boolean): boolean;
}
