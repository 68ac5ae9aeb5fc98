import { describe, expect, it } from "vitest";
import { encodePdfBase64 } from "./encodePdfBase64";

describe("encodePdfBase64", () => {
  it.each([
    [[], ""],
    [[0x25, 0x50, 0x44, 0x46], "JVBERg=="],
    [[0xff, 0xfe, 0x00], "//4A"],
    [[0x25, 0x50, 0x44, 0x46, 0x2d], "JVBERi0="],
  ])("encodes %j as standard padded base64", async (bytes, expected) => {
    expect(await encodePdfBase64(new Uint8Array(bytes))).toBe(expected);
  });

  it("round-trips every byte value", async () => {
    const bytes = new Uint8Array(256).map((_, i) => i);
    const text = await encodePdfBase64(bytes);
    expect(Uint8Array.from(Buffer.from(text, "base64"))).toEqual(bytes);
  });
});
