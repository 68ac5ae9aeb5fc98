// The memory of a process and all its descendants, read from /proc.
import { readFileSync, readdirSync } from "node:fs";

function childrenOf(pid) {
  const kids = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (ppid === pid) kids.push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  return kids;
}

/** RSS and PSS in MB of `pid` and every process below it. */
export function treeMemory(pid) {
  let rss = 0;
  let pss = 0;
  const pending = [pid];
  while (pending.length) {
    const next = pending.pop();
    pending.push(...childrenOf(next));
    try {
      const rollup = readFileSync(`/proc/${next}/smaps_rollup`, "utf8");
      rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // not readable
    }
  }
  return { rssMb: rss / 1024, pssMb: pss / 1024 };
}
