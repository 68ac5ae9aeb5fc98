import { Schema } from "@tiptap/pm/model";
import { describe, expect, it } from "vitest";
import { createParsedDocCache } from "./parsedDocCache";

const schema = new Schema({ nodes: { doc: { content: "text*" }, text: {} } });
const docOf = (text: string) => schema.node("doc", null, text ? [schema.text(text)] : []);

/** A cache whose later tasks wait in `tasks`, preparing the document's text. */
function cacheWithTasks() {
  const tasks: (() => void)[] = [];
  const prepared: string[] = [];
  const cache = createParsedDocCache(
    (doc) => {
      prepared.push(doc.textContent);
      return `state of ${doc.textContent}`;
    },
    (task) => tasks.push(task),
  );
  const runTasks = () => tasks.splice(0).forEach((task) => task());
  return { cache, prepared, runTasks };
}

describe("the parsed document cache", () => {
  it("gives the document of the HTML remembered once, with what was made of it ahead", () => {
    const { cache, prepared, runTasks } = cacheWithTasks();
    const doc = docOf("a");
    cache.remember("<p>a</p>", doc);
    runTasks();
    expect(cache.take("<p>other</p>")).toBeNull();
    cache.remember("<p>a</p>", doc);
    runTasks();
    expect(cache.take("<p>a</p>")).toEqual({ doc, prepared: "state of a" });
    expect(cache.take("<p>a</p>")).toBeNull();
    expect(prepared).toEqual(["a", "a"]);
  });

  it("makes nothing ahead for a document replaced or taken before its task runs", () => {
    const { cache, prepared, runTasks } = cacheWithTasks();
    cache.remember("<p>a</p>", docOf("a"));
    cache.remember("<p>b</p>", docOf("b"));
    expect(cache.take("<p>b</p>")).toMatchObject({ prepared: null });
    runTasks();
    expect(prepared).toEqual([]);
  });
});
