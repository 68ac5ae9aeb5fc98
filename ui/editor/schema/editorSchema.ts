import { getSchema } from "@tiptap/core";
import {
  DOMParser as ProseMirrorDOMParser,
  DOMSerializer,
  type Node as ProseMirrorNode,
  type Schema,
} from "@tiptap/pm/model";
import { createEditorExtensions } from "./editorExtensions";

// Reading and writing editor HTML with the editor's own schema. The parse keeps every text node as
// the page gave it (whitespace collapses by the schema's rules only), and the HTML of a document is
// the concatenation of the HTML of its top-level blocks, cached per block so that a large document's
// HTML after a keystroke costs the changed block only.

let schema: Schema | null = null;
let parser: ProseMirrorDOMParser | null = null;
let serializer: DOMSerializer | null = null;

export function editorSchema(): Schema {
  schema ??= getSchema(createEditorExtensions());
  return schema;
}

/** Makes the live editor's schema the one documents are parsed with, so they can be loaded as they are. */
export function adoptEditorSchema(editorOwnSchema: Schema): void {
  if (schema === editorOwnSchema) return;
  schema = editorOwnSchema;
  parser = null;
  serializer = null;
}

/** Parses editor HTML (or any HTML) into a document of the editor's schema. */
export function parseEditorHtml(html: string): ProseMirrorNode {
  parser ??= ProseMirrorDOMParser.fromSchema(editorSchema());
  const body = new window.DOMParser().parseFromString(`<body>${html}</body>`, "text/html").body;
  return parser.parse(body);
}

/**
 * Parses a piece of a document's HTML into its top-level blocks. A document read in pieces of whole
 * blocks is the same as the document read at once; a piece that holds no block gives none.
 */
export function parseEditorBlocks(html: string): ProseMirrorNode[] {
  // A rule after the piece stands in for the rest of the document: the piece is read as a whole
  // document (every block completed by the schema's rules), and an empty piece is not filled with
  // an empty paragraph. The rule is then taken off again.
  const doc = parseEditorHtml(`${html}<hr>`);
  const blocks: ProseMirrorNode[] = [];
  for (let i = 0; i < doc.childCount - 1; i += 1) blocks.push(doc.child(i));
  return blocks;
}

/** The document of these top-level blocks; an empty list gives the empty document. */
export function editorDocOf(blocks: readonly ProseMirrorNode[]): ProseMirrorNode {
  return blocks.length === 0 ? parseEditorHtml("") : editorSchema().topNodeType.create(null, blocks);
}

const blockHtmlCache = new WeakMap<ProseMirrorNode, string>();

/** The editor HTML of one block, cached for as long as the block object lives. */
export function blockHtml(block: ProseMirrorNode): string {
  let html = blockHtmlCache.get(block);
  if (html === undefined) {
    serializer ??= DOMSerializer.fromSchema(editorSchema());
    const dom = serializer.serializeNode(block);
    html = (dom as Element).outerHTML;
    blockHtmlCache.set(block, html);
  }
  return html;
}

/** Whether a document's editor HTML is `html`, without joining the blocks' HTML when the lengths differ. */
export function editorDocHasHtml(doc: ProseMirrorNode, html: string): boolean {
  let length = 0;
  for (let i = 0; i < doc.childCount; i += 1) length += blockHtml(doc.child(i)).length;
  return length === html.length && serializeEditorDoc(doc) === html;
}

/** The editor HTML of a document. */
export function serializeEditorDoc(doc: ProseMirrorNode): string {
  const parts: string[] = new Array(doc.childCount);
  for (let i = 0; i < doc.childCount; i += 1) parts[i] = blockHtml(doc.child(i));
  return parts.join("");
}

/** HTML through the editor schema: what the editor would hold for it, written back as HTML. */
export function normalizeThroughSchema(html: string): { html: string; doc: ProseMirrorNode } {
  const doc = parseEditorHtml(html);
  return { html: serializeEditorDoc(doc), doc };
}
