import { useEffect, useRef, useState, type FormEvent, type KeyboardEvent as ReactKeyboardEvent } from "react";
import type { InputRequest } from "./promptTypes";

/** A one-line text question with validation on submit. Answers the text exactly as typed. */
export function InputPrompt({
  request,
  onAnswer,
}: {
  request: InputRequest;
  onAnswer: (value: string | null) => void;
}) {
  const [value, setValue] = useState(request.initialValue ?? "");
  const [error, setError] = useState<string | null>(null);
  const field = useRef<HTMLInputElement>(null);
  const answer = useRef(onAnswer);
  answer.current = onAnswer;

  useEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      answer.current(null);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const problem = request.validation?.(value);
    if (problem) {
      setError(problem);
      return;
    }
    onAnswer(value);
  };

  const onFieldKeyDown = (event: ReactKeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter" && request.confirmOnEnter === false) event.preventDefault();
  };

  return (
    <div className="confirm-overlay" role="presentation">
      <form className="confirm-dialog" role="dialog" aria-modal="true" aria-labelledby="input-title" onSubmit={submit}>
        <h2 id="input-title">{request.title}</h2>
        {request.message ? <p>{request.message}</p> : null}
        <label className="dialog-input-label">
          {request.label ?? "Value"}
          <input
            ref={field}
            className="dialog-input"
            value={value}
            placeholder={request.placeholder}
            // A name or an address, not prose.
            spellCheck={false}
            onChange={(event) => {
              setValue(event.target.value);
              setError(null);
            }}
            onKeyDown={onFieldKeyDown}
          />
        </label>
        {error ? <p className="dialog-input-error">{error}</p> : null}
        <div className="confirm-actions">
          <button type="button" onClick={() => onAnswer(null)}>
            {request.cancelLabel ?? "Cancel"}
          </button>
          <button type="submit" className="primary">
            {request.confirmLabel ?? "Confirm"}
          </button>
        </div>
      </form>
    </div>
  );
}
