import { useState } from "react";
import "./keptContent.css";

// Lines shown while the strip is collapsed; longer front matter gets a button to show it all.
const COLLAPSED_LINES = 4;

export interface FrontMatterStripProps {
  /** The front matter exactly as the file has it. */
  text: string;
}

/** The document's front matter above the formatted editor: read-only, muted, collapsed to a few lines. */
export function FrontMatterStrip({ text }: FrontMatterStripProps) {
  const [expanded, setExpanded] = useState(false);
  const lines = text.replace(/\r?\n$/, "").split(/\r?\n/);
  const long = lines.length > COLLAPSED_LINES;
  const shown = long && !expanded ? lines.slice(0, COLLAPSED_LINES).join("\n") + "\n…" : lines.join("\n");
  return (
    <div className="front-matter">
      <pre className="front-matter-strip" aria-label="Front matter">
        {shown}
      </pre>
      {long ? (
        <button type="button" className="front-matter-toggle" onClick={() => setExpanded(!expanded)}>
          {expanded ? "Show less" : `Show all ${lines.length} lines`}
        </button>
      ) : null}
    </div>
  );
}
