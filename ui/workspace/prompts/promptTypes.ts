// The records of the notification and prompt service: what callers pass in and what they get back.

export type NotificationKind = "info" | "success" | "warning" | "error";

export interface NotificationRequest {
  title: string;
  message?: string;
  timeoutMs?: number;
}

export interface Notification {
  readonly id: number;
  readonly kind: NotificationKind;
  readonly title: string;
  readonly message?: string;
  readonly timeoutMs: number;
}

export type Notify = Readonly<Record<NotificationKind, (request: NotificationRequest) => void>>;

export interface ConfirmRequest {
  title: string;
  message: string;
  confirmLabel?: string;
  cancelLabel?: string;
  variant?: "danger";
  confirmOnEnter?: boolean;
  /** When given, a third button "Discard" is shown; choosing it calls this and closes the prompt. */
  discard?: () => void;
}

export interface InputRequest {
  title: string;
  message?: string;
  label?: string;
  placeholder?: string;
  initialValue?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  /** Only false matters: Enter in the field then does not submit. */
  confirmOnEnter?: boolean;
  /** Answers an error text to keep the prompt open, or nothing to accept the value. */
  validation?: (value: string) => string | null | undefined;
}

export type SaveChangesChoice = "save" | "discard" | "cancel";

export interface AppUx {
  readonly notify: Notify;
  confirm(request: ConfirmRequest): Promise<boolean>;
  requestSaveChanges(): Promise<SaveChangesChoice>;
  requestInput(request: InputRequest): Promise<string | null>;
}

/** How long a notification stays when the caller does not say: errors longer than the rest. */
export function notificationTimeout(kind: NotificationKind, timeoutMs?: number): number {
  if (timeoutMs !== undefined) return timeoutMs;
  return kind === "error" ? 6500 : 3800;
}

/** The one question asked before unsaved work could be lost to another document or to closing. */
export const SAVE_CHANGES_PROMPT = {
  title: "Save changes before switching files?",
  message: "Save your changes, discard them, or keep editing the current document.",
  confirmLabel: "Save",
  cancelLabel: "Cancel",
  confirmOnEnter: false,
} as const;
