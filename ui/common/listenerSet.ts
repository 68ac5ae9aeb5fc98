// The listeners of one kind of change, the way every store of the front end keeps them. This
// folder imports nothing of the app, so every layer may use it.

/** A set of listeners, each told about every change with the same arguments. */
export interface ListenerSet<Args extends unknown[] = []> {
  /** Adds a listener (once, however often it is added); returns the function that removes it. */
  subscribe(listener: (...args: Args) => void): () => void;
  /**
   * Tells the listeners subscribed when the call starts, in the order they subscribed. One that
   * unsubscribes meanwhile is still told this time; one that subscribes meanwhile is not.
   */
  notify(...args: Args): void;
}

/** An empty listener set. */
export function createListenerSet<Args extends unknown[] = []>(): ListenerSet<Args> {
  const listeners = new Set<(...args: Args) => void>();
  return {
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    notify(...args) {
      for (const listener of [...listeners]) listener(...args);
    },
  };
}
