// The eight Liberation font files embedded in exported PDFs. They are copied from the system's
// fonts-liberation package at build time and served from the app's own assets.
import serifRegular from "./fonts/LiberationSerif-Regular.ttf?url";
import serifBold from "./fonts/LiberationSerif-Bold.ttf?url";
import serifItalic from "./fonts/LiberationSerif-Italic.ttf?url";
import serifBoldItalic from "./fonts/LiberationSerif-BoldItalic.ttf?url";
import monoRegular from "./fonts/LiberationMono-Regular.ttf?url";
import monoBold from "./fonts/LiberationMono-Bold.ttf?url";
import monoItalic from "./fonts/LiberationMono-Italic.ttf?url";
import monoBoldItalic from "./fonts/LiberationMono-BoldItalic.ttf?url";

export const pdfFontUrls = {
  serif: { normal: serifRegular, bold: serifBold, italics: serifItalic, bolditalics: serifBoldItalic },
  mono: { normal: monoRegular, bold: monoBold, italics: monoItalic, bolditalics: monoBoldItalic },
} as const;

/** Fetches one font file from the app's assets as bytes. */
export async function loadFontBytes(url: string): Promise<ArrayBuffer> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`Could not load the font ${url}.`);
  return response.arrayBuffer();
}
