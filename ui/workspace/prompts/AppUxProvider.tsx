// The notification and prompt service of the workspace. Everything below it reaches the service
// through `useAppUx`; the toasts and the one active prompt are drawn after the workspace.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
  type ReactNode,
} from "react";
import { ConfirmPrompt } from "./ConfirmPrompt";
import { InputPrompt } from "./InputPrompt";
import { createPromptQueue } from "./promptQueue";
import {
  notificationTimeout,
  SAVE_CHANGES_PROMPT,
  type AppUx,
  type ConfirmRequest,
  type InputRequest,
  type Notification,
  type NotificationKind,
  type NotificationRequest,
  type SaveChangesChoice,
} from "./promptTypes";
import { ToastViewport } from "./ToastViewport";

const AppUxContext = createContext<AppUx | null>(null);

export function useAppUx(): AppUx {
  const service = useContext(AppUxContext);
  if (!service) throw new Error("useAppUx must be used inside AppUxProvider");
  return service;
}

function useNotifications() {
  const [notifications, setNotifications] = useState<readonly Notification[]>([]);
  const nextId = useRef(1);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const dismiss = useCallback((id: number) => {
    setNotifications((list) => (list.some((item) => item.id === id) ? list.filter((item) => item.id !== id) : list));
  }, []);

  const notify = useMemo(() => {
    const show = (kind: NotificationKind) => (request: NotificationRequest) => {
      const notification: Notification = {
        id: nextId.current++,
        kind,
        title: request.title,
        ...(request.message !== undefined ? { message: request.message } : {}),
        timeoutMs: notificationTimeout(kind, request.timeoutMs),
      };
      setNotifications((list) => [...list, notification]);
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        dismiss(notification.id);
      }, notification.timeoutMs);
      timers.current.add(timer);
    };
    return Object.freeze({
      info: show("info"),
      success: show("success"),
      warning: show("warning"),
      error: show("error"),
    });
  }, [dismiss]);

  return { notifications, notify, dismiss };
}

export function AppUxProvider({ children }: { children: ReactNode }) {
  const { notifications, notify, dismiss } = useNotifications();
  const queue = useMemo(createPromptQueue, []);
  const { active } = useSyncExternalStore(queue.subscribe, queue.getState, queue.getState);

  // The element that had the focus before the first of a run of prompts; it gets the focus back
  // when the last one is answered. Prompts shown after another one do not replace it, because
  // the focus is then on a button of the prompt that just went away.
  const focusBeforePrompts = useRef<HTMLElement | null>(null);
  const rememberFocus = useCallback(() => {
    if (queue.getState().active) return;
    const focused = document.activeElement;
    focusBeforePrompts.current = focused instanceof HTMLElement && focused !== document.body ? focused : null;
  }, [queue]);

  useEffect(() => {
    if (active) return;
    const target = focusBeforePrompts.current;
    focusBeforePrompts.current = null;
    if (target?.isConnected) target.focus();
  }, [active]);

  const service = useMemo<AppUx>(() => {
    const confirm = (request: ConfirmRequest) =>
      new Promise<boolean>((resolve) => {
        rememberFocus();
        queue.enqueue({ kind: "confirm", request, answer: resolve });
      });
    const requestInput = (request: InputRequest) =>
      new Promise<string | null>((resolve) => {
        rememberFocus();
        queue.enqueue({ kind: "input", request, answer: resolve });
      });
    const requestSaveChanges = async (): Promise<SaveChangesChoice> => {
      let discarded = false;
      const saved = await confirm({
        ...SAVE_CHANGES_PROMPT,
        discard: () => {
          discarded = true;
        },
      });
      if (discarded) return "discard";
      return saved ? "save" : "cancel";
    };
    return { notify, confirm, requestInput, requestSaveChanges };
  }, [notify, queue, rememberFocus]);

  return (
    <AppUxContext.Provider value={service}>
      {children}
      <ToastViewport notifications={notifications} onDismiss={dismiss} />
      {active?.kind === "confirm" && (
        <ConfirmPrompt
          key={active.id}
          request={active.request}
          onAnswer={(value) => {
            active.answer(value);
            queue.finish(active.id);
          }}
        />
      )}
      {active?.kind === "input" && (
        <InputPrompt
          key={active.id}
          request={active.request}
          onAnswer={(value) => {
            active.answer(value);
            queue.finish(active.id);
          }}
        />
      )}
    </AppUxContext.Provider>
  );
}
