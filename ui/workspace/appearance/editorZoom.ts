/** The editor zoom levels in percent, smallest first. */
export const ZOOM_LEVELS = [50, 75, 90, 100, 110, 125, 150, 175, 200] as const;

/** One of the editor zoom levels. */
export type ZoomLevel = (typeof ZOOM_LEVELS)[number];

/** The level every run of the program starts at; the zoom is never stored. */
export const INITIAL_ZOOM: ZoomLevel = 100;

/** Whether `value` is one of the zoom levels. */
export function isZoomLevel(value: number): value is ZoomLevel {
  return (ZOOM_LEVELS as readonly number[]).includes(value);
}

/** The next level up (+1) or down (-1) from `level`, staying at the ends. */
export function stepZoom(level: ZoomLevel, direction: 1 | -1): ZoomLevel {
  const index = ZOOM_LEVELS.indexOf(level) + direction;
  return ZOOM_LEVELS[Math.min(Math.max(index, 0), ZOOM_LEVELS.length - 1)];
}

/** Which way a wheel turn moves the zoom: away from the user (negative delta) zooms in. */
export function wheelZoomDirection(deltaY: number): 1 | -1 | 0 {
  if (deltaY < 0) return 1;
  if (deltaY > 0) return -1;
  return 0;
}

/** What Ctrl with a key does to the zoom: "+"/"=" in, "-" out, "0" back to 100 %; null for other keys. */
export function keyZoomChange(
  event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey">,
): 1 | -1 | "reset" | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  if (event.key === "+" || event.key === "=") return 1;
  if (event.key === "-" || event.key === "_") return -1;
  if (event.key === "0") return "reset";
  return null;
}
