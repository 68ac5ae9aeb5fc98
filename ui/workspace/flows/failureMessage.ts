// Failures reach the flows in two shapes: error objects raised in the page (a conversion, a
// storage write) carry their own sentence; host refusals arrive as bare strings.

/** The failure's own message for an error object, otherwise the flow's fixed text. */
export function messageOf(failure: unknown, fallback: string): string {
  return failure instanceof Error ? failure.message : fallback;
}

/** As `messageOf`, but a bare string (a host refusal) is shown as it is; an empty one counts as none. */
export function messageOrHostText(failure: unknown, fallback: string): string {
  if (typeof failure === "string") return failure === "" ? fallback : failure;
  return messageOf(failure, fallback);
}

// The operating system's failure text as the host words it, e.g. "Permission denied (os error 13)".
const OS_FAILURE_TEXT = /\(os error -?\d+\)$/;

/**
 * Whether a host refusal is a sentence the host wrote for the user (such as its size limit for
 * opening), rather than an operating-system failure text or a terse technical one ("stream did not
 * contain valid UTF-8"): it starts with a capital letter and ends with a full stop.
 */
export function isHostSentence(failure: unknown): failure is string {
  return (
    typeof failure === "string" && /^[A-Z]/.test(failure) && failure.endsWith(".") && !OS_FAILURE_TEXT.test(failure)
  );
}

/** As `messageOf`, but a host sentence (see `isHostSentence`) is shown as it is. */
export function messageOrHostSentence(failure: unknown, fallback: string): string {
  return isHostSentence(failure) ? failure : messageOf(failure, fallback);
}
