import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./workspace/App";
import { loadPdfFonts } from "./assets/lazyAssets";
import "./assets/styles.css";
import "./editor/editorContent.css";
import { applyOffscreenBlockSkipping } from "./editor/offscreenBlocks";

// Lets the app tests check that lazily loaded chunks and font files are served.
(window as unknown as { __velluxLoadPdfFonts?: typeof loadPdfFonts }).__velluxLoadPdfFonts = loadPdfFonts;

applyOffscreenBlockSkipping(document.documentElement);

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
