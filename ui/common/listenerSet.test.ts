import { describe, expect, it } from "vitest";
import { createListenerSet } from "./listenerSet";

describe("a listener set", () => {
  it("tells every listener, in the order they subscribed, until each unsubscribes", () => {
    const set = createListenerSet<[string, number]>();
    const heard: string[] = [];
    const stopFirst = set.subscribe((text, n) => heard.push(`first ${text} ${n}`));
    set.subscribe((text, n) => heard.push(`second ${text} ${n}`));
    set.notify("a", 1);
    stopFirst();
    stopFirst();
    set.notify("b", 2);
    expect(heard).toEqual(["first a 1", "second a 1", "second b 2"]);
  });

  it("tells a listener added twice once, and one unsubscribe removes it", () => {
    const set = createListenerSet();
    let calls = 0;
    const listener = () => (calls += 1);
    set.subscribe(listener);
    const stop = set.subscribe(listener);
    set.notify();
    stop();
    set.notify();
    expect(calls).toBe(1);
  });

  it("during a notification, tells a listener removed meanwhile but not one added meanwhile", () => {
    const set = createListenerSet();
    const heard: string[] = [];
    let stopLater = () => {};
    set.subscribe(() => {
      heard.push("first");
      stopLater();
      set.subscribe(() => heard.push("added"));
    });
    stopLater = set.subscribe(() => heard.push("later"));
    set.notify();
    expect(heard).toEqual(["first", "later"]);
    heard.length = 0;
    set.notify();
    expect(heard).toEqual(["first", "added"]);
  });
});
