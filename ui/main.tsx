import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { createPageTransport } from "./host/bridge";
import { App } from "./workspace/App";
import { createDefaultRunner } from "./editor/conversion/conversionRunner";
import { createWorkspaceServices } from "./workspace/services/workspaceServices";
import { loadPdfFonts } from "./assets/lazyAssets";
import "./assets/styles.css";
import "./editor/editorContent.css";
import { applyOffscreenBlockSkipping } from "./editor/offscreenBlocks";

// The conversion worker starts first: it loads and compiles its own script on its own thread while
// the page builds the editor and draws the workspace, and a document named on the command line
// converts through it without waiting.
const runner = createDefaultRunner();
runner.prepare?.();

// Lets the app tests check that lazily loaded chunks and font files are served.
(window as unknown as { __velluxLoadPdfFonts?: typeof loadPdfFonts }).__velluxLoadPdfFonts = loadPdfFonts;

applyOffscreenBlockSkipping(document.documentElement);

// The page's live objects, made once and handed down to everything that needs them. The document
// start-up opens is read and converted while the workspace draws itself.
const services = createWorkspaceServices({ transport: createPageTransport(), runner, beginStartupLoad: true });

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App services={services} />
  </StrictMode>,
);
