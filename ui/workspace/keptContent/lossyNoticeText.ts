/** What the notice says about a file's content the formatted editor cannot keep, named and counted. */
export function lossyNoticeText(described: string, saveWillDrop: boolean): string {
  const found = `This file has content the formatted editor cannot keep: ${described}.`;
  return saveWillDrop ? `${found} Saving from the formatted editor will drop it.` : found;
}
