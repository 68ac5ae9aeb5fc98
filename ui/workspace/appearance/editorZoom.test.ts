import { describe, expect, it } from "vitest";
import { isZoomLevel, stepZoom, wheelZoomDirection, type ZoomLevel } from "./editorZoom";

describe("editor zoom levels", () => {
  it.each<[ZoomLevel, 1 | -1, ZoomLevel]>([
    [100, 1, 110],
    [110, 1, 125],
    [175, 1, 200],
    [200, 1, 200],
    [100, -1, 90],
    [90, -1, 75],
    [75, -1, 50],
    [50, -1, 50],
  ])("steps from %i by %i to %i", (level, direction, expected) => {
    expect(stepZoom(level, direction)).toBe(expected);
  });

  it("accepts only the listed levels", () => {
    expect([50, 90, 100, 200].every(isZoomLevel)).toBe(true);
    expect([0, 49, 95, 100.5, 250, Number.NaN].some(isZoomLevel)).toBe(false);
  });

  it.each([
    [-120, 1],
    [-0.5, 1],
    [3, -1],
    [0, 0],
  ])("turns a wheel delta of %d into the direction %i", (delta, direction) => {
    expect(wheelZoomDirection(delta)).toBe(direction);
  });
});
