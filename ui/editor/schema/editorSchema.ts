import { getSchema } from "@tiptap/core";
import {
  DOMParser as ProseMirrorDOMParser,
  DOMSerializer,
  type Node as ProseMirrorNode,
  type Schema,
} from "@tiptap/pm/model";
import { createEditorExtensions } from "./editorExtensions";
import { createHtmlStringWriter } from "./htmlStringWriter";
import { lineBreaksAsSaved } from "./lineBreaks";

// Reading and writing editor HTML with the editor's own schema. The parse keeps every text node as
// the page gave it (whitespace collapses by the schema's rules only), and the HTML of a document is
// the concatenation of the HTML of its top-level blocks, cached per block so that a large document's
// HTML after a keystroke costs the changed block only.

/** A new schema of the editor's extension list (the live editor has its own; see `createEditorCodec`). */
export function createEditorSchema(): Schema {
  return getSchema(createEditorExtensions());
}

/** Editor HTML read into documents and blocks of one schema, and written back. */
export interface EditorCodec {
  readonly schema: Schema;
  /** Parses editor HTML (or any HTML) into a document of the schema, with its line breaks as Markdown keeps them. */
  parseEditorHtml(html: string): ProseMirrorNode;
  /**
   * Parses a piece of a document's HTML into its top-level blocks. A document read in pieces of whole
   * blocks is the same as the document read at once; a piece that holds no block gives none.
   */
  parseEditorBlocks(html: string): ProseMirrorNode[];
  /** The document of these top-level blocks; an empty list gives the empty document. */
  editorDocOf(blocks: readonly ProseMirrorNode[]): ProseMirrorNode;
  /** The editor HTML of one block, cached for as long as the block object lives. */
  blockHtml(block: ProseMirrorNode): string;
  /** Whether a document's editor HTML is `html`, without joining the blocks' HTML when the lengths differ. */
  editorDocHasHtml(doc: ProseMirrorNode, html: string): boolean;
  /** The editor HTML of a document. */
  serializeEditorDoc(doc: ProseMirrorNode): string;
  /** HTML through the schema: what the editor would hold for it, written back as HTML. */
  normalizeThroughSchema(html: string): { html: string; doc: ProseMirrorNode };
}

/**
 * The codec of a schema. The editor session makes one with the live editor's schema, so that the
 * documents it parses can be loaded into the editor as they are.
 */
export function createEditorCodec(schema: Schema = createEditorSchema()): EditorCodec {
  const parser = ProseMirrorDOMParser.fromSchema(schema);
  const serializer = DOMSerializer.fromSchema(schema);
  const writeHtml = createHtmlStringWriter(serializer);
  const blockHtmlCache = new WeakMap<ProseMirrorNode, string>();

  const parseEditorHtml = (html: string): ProseMirrorNode => {
    const body = new window.DOMParser().parseFromString(`<body>${html}</body>`, "text/html").body;
    const doc = parser.parse(body);
    return /<br/i.test(html) ? lineBreaksAsSaved(doc) : doc;
  };

  const blockHtml = (block: ProseMirrorNode): string => {
    let html = blockHtmlCache.get(block);
    if (html === undefined) {
      html = writeHtml(block) ?? (serializer.serializeNode(block) as Element).outerHTML;
      blockHtmlCache.set(block, html);
    }
    return html;
  };

  const serializeEditorDoc = (doc: ProseMirrorNode): string => {
    const parts: string[] = new Array(doc.childCount);
    for (let i = 0; i < doc.childCount; i += 1) parts[i] = blockHtml(doc.child(i));
    return parts.join("");
  };

  return {
    schema,
    parseEditorHtml,
    parseEditorBlocks(html) {
      // A rule after the piece stands in for the rest of the document: the piece is read as a whole
      // document (every block completed by the schema's rules), and an empty piece is not filled with
      // an empty paragraph. The rule is then taken off again.
      const doc = parseEditorHtml(`${html}<hr>`);
      const blocks: ProseMirrorNode[] = [];
      for (let i = 0; i < doc.childCount - 1; i += 1) blocks.push(doc.child(i));
      return blocks;
    },
    editorDocOf: (blocks) => (blocks.length === 0 ? parseEditorHtml("") : schema.topNodeType.create(null, blocks)),
    blockHtml,
    editorDocHasHtml(doc, html) {
      let length = 0;
      for (let i = 0; i < doc.childCount; i += 1) length += blockHtml(doc.child(i)).length;
      return length === html.length && serializeEditorDoc(doc) === html;
    },
    serializeEditorDoc,
    normalizeThroughSchema(html) {
      const doc = parseEditorHtml(html);
      return { html: serializeEditorDoc(doc), doc };
    },
  };
}
