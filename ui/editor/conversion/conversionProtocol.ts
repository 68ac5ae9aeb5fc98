// The messages between the page and the conversion worker, and what every runner of the text
// pipelines offers. Types only: the runners, the worker and the code that answers requests all
// import them from here.
import type { BlockPatch } from "./blockMarkdown";
import type { LossyContent } from "./lossyContent";

/** One request to the text pipelines. */
export type ConversionRequest =
  | { id: number; op: "markdownToHtml"; text: string; inParts?: boolean }
  | { id: number; op: "htmlToMarkdown"; text: string }
  | { id: number; op: "blocksToMarkdown"; patch: BlockPatch }
  | { id: number; op: "primeBlocks"; blocks: string[]; session: number };

/**
 * A worker's copies of the documents passed on to a fresh worker, through the message port each of
 * the two is sent with: the old worker (`handOver`) sends all its copies hold and ends; the new one
 * (`takeOver`) answers no request before it has them.
 */
export type WorkerHandOver = { op: "handOver" } | { op: "takeOver" };

/**
 * A reply marked `part` carries a piece of the answer; more replies to the same request follow. A
 * reply with `keep` carries the document's Markdown as a change from the one the worker sent before:
 * `result` replaces all but the kept characters at the start and at the end. The last reply to a
 * request for HTML tells what of the Markdown the formatted editor loses (`lossy`).
 */
export type ConversionReply =
  | { id: number; ok: true; result: string; part?: true; keep?: [number, number]; lossy?: LossyContent }
  | { id: number; ok: false; message: string };

/** Where the text pipelines run: a worker in the page, in-process where there is none. */
export interface ConversionRunner {
  /**
   * Markdown to HTML. With `onPart`, the runner may hand the HTML out in parts of whole top-level
   * blocks as it is written; the promise then gives the rest (joined with line breaks, the parts and
   * the rest are the whole HTML). A runner that does not write in parts gives all of it at the end.
   * `onLossyContent` hears, before the promise settles, what of the Markdown the formatted editor loses.
   */
  markdownToHtml(
    markdown: string,
    onPart?: (html: string) => void,
    onLossyContent?: (found: LossyContent) => void,
  ): Promise<string>;
  htmlToMarkdown(editorHtml: string): Promise<string>;
  /** Updates the runner's copy of the document's blocks and returns its canonical Markdown. */
  blocksToMarkdown(patch: BlockPatch): Promise<string>;
  /**
   * Converts the next part of the blocks of a document that will be sent whole next (a `session` other
   * than the last one's starts another document), so that sending it then converts little, and keeps
   * them so that it need not be sent again (`BlockPatch.primed`). Answers nothing; a failure only loses
   * the head start.
   */
  primeBlocks?(blocks: string[], session: number): Promise<void>;
  /** Gets ready ahead of the first request (a worker starts and warms up). */
  prepare?(): void;
  /** The UTF-8 size of a document Markdown this runner gave out, when it keeps track of it; else undefined. */
  utf8SizeOf?(markdown: string): number | undefined;
}
