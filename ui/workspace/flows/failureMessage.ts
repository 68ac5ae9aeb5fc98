// Failures reach the flows in two shapes: error objects raised in the page (a conversion, a
// storage write) carry their own sentence; host refusals arrive as bare strings.

/** The failure's own message for an error object, otherwise the flow's fixed text. */
export function messageOf(failure: unknown, fallback: string): string {
  return failure instanceof Error ? failure.message : fallback;
}

/** As `messageOf`, but a bare string (a host refusal) is shown as it is. */
export function messageOrHostText(failure: unknown, fallback: string): string {
  if (typeof failure === "string") return failure;
  return messageOf(failure, fallback);
}
