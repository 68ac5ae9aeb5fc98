/**
 * Runs one derivation at a time with at most one waiting behind it. A newer request replaces the
 * waiting one, so after a burst of keystrokes only the running and the last derivation are computed;
 * the replaced request settles with the result of the one that replaced it.
 */
export function createDerivationQueue<Input>(run: (input: Input) => Promise<string>) {
  let running = false;
  let waiting: {
    input: Input;
    promise: Promise<string>;
    resolve: (v: string) => void;
    reject: (e: unknown) => void;
  } | null = null;

  function start(input: Input): Promise<string> {
    running = true;
    const result = run(input);
    const next = () => {
      running = false;
      if (waiting) {
        const { input: nextInput, resolve, reject } = waiting;
        waiting = null;
        start(nextInput).then(resolve, reject);
      }
    };
    result.then(next, next);
    return result;
  }

  return {
    request(input: Input): Promise<string> {
      if (!running) return start(input);
      if (waiting) {
        waiting.input = input;
        return waiting.promise;
      }
      let resolve!: (v: string) => void;
      let reject!: (e: unknown) => void;
      const promise = new Promise<string>((res, rej) => {
        resolve = res;
        reject = rej;
      });
      waiting = { input, promise, resolve, reject };
      return promise;
    },
    /** Whether a derivation is running and one waits behind it. */
    get depth(): number {
      return (running ? 1 : 0) + (waiting ? 1 : 0);
    },
  };
}
