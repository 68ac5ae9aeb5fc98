import { useEffect, useRef } from "react";
import type { ConfirmRequest } from "./promptTypes";

/** A yes/no question, with an optional third "Discard" answer. The cancel button starts focused. */
export function ConfirmPrompt({
  request,
  onAnswer,
}: {
  request: ConfirmRequest;
  onAnswer: (confirmed: boolean) => void;
}) {
  const cancelButton = useRef<HTMLButtonElement>(null);
  const answer = useRef(onAnswer);
  answer.current = onAnswer;

  useEffect(() => {
    cancelButton.current?.focus();
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        answer.current(false);
      } else if (event.key === "Enter" && request.confirmOnEnter === true) {
        event.preventDefault();
        answer.current(true);
      }
      // Any other Enter is left to the browser: it presses the focused button, Cancel by default.
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [request.confirmOnEnter]);

  const discard = request.discard;
  return (
    <div className="confirm-overlay" role="presentation">
      <div className="confirm-dialog" role="dialog" aria-modal="true" aria-labelledby="confirm-title">
        <h2 id="confirm-title">{request.title}</h2>
        <p>{request.message}</p>
        <div className="confirm-actions">
          <button type="button" ref={cancelButton} onClick={() => onAnswer(false)}>
            {request.cancelLabel ?? "Cancel"}
          </button>
          {discard ? (
            <button
              type="button"
              className="danger"
              onClick={() => {
                discard();
                onAnswer(false);
              }}
            >
              Discard
            </button>
          ) : null}
          <button
            type="button"
            className={request.variant === "danger" ? "danger" : "primary"}
            onClick={() => onAnswer(true)}
          >
            {request.confirmLabel ?? "Confirm"}
          </button>
        </div>
      </div>
    </div>
  );
}
