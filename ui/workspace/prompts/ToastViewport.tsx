import type { Notification } from "./promptTypes";

export function ToastViewport({
  notifications,
  onDismiss,
}: {
  notifications: readonly Notification[];
  onDismiss: (id: number) => void;
}) {
  return (
    <div className="toast-viewport" aria-live="polite" aria-atomic="false">
      {notifications.map((item) => (
        <div key={item.id} className={`toast toast-${item.kind}`} role="status" data-toast-id={item.id}>
          <div className="toast-main">
            <strong className="toast-title">{item.title}</strong>
            {item.message ? <span className="toast-message">{item.message}</span> : null}
          </div>
          <button
            type="button"
            className="toast-close"
            aria-label="Dismiss notification"
            onClick={() => onDismiss(item.id)}
          >
            ×
          </button>
        </div>
      ))}
    </div>
  );
}
