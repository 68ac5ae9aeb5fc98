// Prompts are modal and shown one at a time; requests made meanwhile wait in arrival order.
import { createListenerSet } from "../../common/listenerSet";
import type { ConfirmRequest, InputRequest } from "./promptTypes";

export type PromptEntry =
  | {
      readonly id: number;
      readonly kind: "confirm";
      readonly request: ConfirmRequest;
      readonly answer: (value: boolean) => void;
    }
  | {
      readonly id: number;
      readonly kind: "input";
      readonly request: InputRequest;
      readonly answer: (value: string | null) => void;
    };

export interface PromptQueueState {
  readonly active: PromptEntry | null;
  readonly waiting: readonly PromptEntry[];
}

type NewPrompt =
  | { kind: "confirm"; request: ConfirmRequest; answer: (value: boolean) => void }
  | { kind: "input"; request: InputRequest; answer: (value: string | null) => void };

export interface PromptQueue {
  getState(): PromptQueueState;
  subscribe(listener: () => void): () => void;
  /** Shows the prompt now when none is shown, else queues it. */
  enqueue(prompt: NewPrompt): void;
  /** Removes the active prompt (if it is still the one with this id) and shows the next one. */
  finish(id: number): void;
}

export function createPromptQueue(): PromptQueue {
  let state: PromptQueueState = { active: null, waiting: [] };
  let nextId = 1;
  const listeners = createListenerSet();
  const publish = (next: PromptQueueState) => {
    state = next;
    listeners.notify();
  };
  return {
    getState: () => state,
    subscribe: listeners.subscribe,
    enqueue(prompt) {
      const entry = { ...prompt, id: nextId++ } as PromptEntry;
      publish(state.active ? { ...state, waiting: [...state.waiting, entry] } : { ...state, active: entry });
    },
    finish(id) {
      if (state.active?.id !== id) return;
      const [next = null, ...rest] = state.waiting;
      publish({ active: next, waiting: rest });
    },
  };
}
