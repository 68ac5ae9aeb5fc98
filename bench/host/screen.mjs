// What the X display shows, read as a user would see it: captures of the root window (xwd) reduced to
// the number of dark pixels, which grows with the text on screen.
import { execFile } from "node:child_process";

function captureRoot() {
  return new Promise((resolve, reject) => {
    execFile("xwd", ["-root", "-silent"], { encoding: "buffer", maxBuffer: 64 * 1024 * 1024 }, (error, stdout) =>
      error ? reject(error) : resolve(stdout),
    );
  });
}

/** The number of pixels darker than mid-grey inside `area` of an XWD image of 32 bits per pixel. */
export function darkPixels(xwd, area) {
  const header = (index) => xwd.readUInt32BE(index * 4);
  const headerSize = header(0);
  const width = header(4);
  const height = header(5);
  const bitsPerPixel = header(11);
  const bytesPerLine = header(12);
  const colours = header(19);
  if (bitsPerPixel !== 32) throw new Error(`xwd gave ${bitsPerPixel} bits per pixel; the screen must be 24-bit`);
  // Xvfb writes its own byte order, which is this machine's: little-endian, blue first.
  const start = headerSize + colours * 12;
  const pixels = new Uint8Array(xwd.buffer, xwd.byteOffset + start, height * bytesPerLine);
  const left = Math.max(0, area?.x ?? 0);
  const top = Math.max(0, area?.y ?? 0);
  const right = Math.min(width, left + (area?.width ?? width));
  const bottom = Math.min(height, top + (area?.height ?? height));
  let dark = 0;
  for (let y = top; y < bottom; y += 1) {
    for (let x = left, at = y * bytesPerLine + left * 4; x < right; x += 1, at += 4) {
      if (30 * pixels[at + 2] + 59 * pixels[at + 1] + 11 * pixels[at] < 11000) dark += 1;
    }
  }
  return dark;
}

/** One capture: when it was taken (the middle of the capture, ms since `origin`) and its dark pixels. */
export async function sample(origin, area) {
  const before = performance.now();
  const image = await captureRoot();
  const after = performance.now();
  return { at: (before + after) / 2 - origin, dark: darkPixels(image, area) };
}

/**
 * Captures until the screen has shown the same amount of dark pixels (within `tolerance`) for
 * `quietMs`, or `limitMs` have passed; returns every capture, in order.
 */
export async function captureUntilStill(origin, area, { quietMs = 1500, limitMs = 180000, tolerance = 0 } = {}) {
  const samples = [];
  let stillSince = null;
  for (;;) {
    const next = await sample(origin, area);
    const previous = samples.at(-1);
    samples.push(next);
    if (previous && Math.abs(next.dark - previous.dark) <= tolerance) stillSince ??= previous.at;
    else stillSince = null;
    if (stillSince !== null && next.at - stillSince >= quietMs) return samples;
    if (next.at >= limitMs) return samples;
  }
}
