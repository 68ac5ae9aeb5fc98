// Heavy assets load on first use, as their own chunks, so start-up only pays for the editor.
export const loadPdfFonts = () => import("./pdfFonts");
