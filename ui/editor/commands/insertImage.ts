import type { Command } from "@tiptap/pm/state";
import { normalizeImageAddress } from "../schema/linkAddresses";

/**
 * Inserts an image from the answers of the image prompts: the address (normalised with
 * `normalizeImageAddress`) and the alt text (trimmed; null or empty when skipped gives no alt). The
 * image goes at the end of the selection, which stays in the text. False, changing nothing, when the
 * address is empty or refused, or where images cannot be (code).
 */
export function insertImage(address: string, alt: string | null): Command {
  return (state, dispatch) => {
    const answer = normalizeImageAddress(address);
    if (!answer.ok) return false;
    const { image } = state.schema.nodes;
    const { $to } = state.selection;
    if (!$to.parent.inlineContent || !$to.parent.type.contentMatch.matchType(image)) return false;
    if (!dispatch) return true;
    const altText = alt?.trim() || null;
    dispatch(state.tr.insert($to.pos, image.create({ src: answer.address, alt: altText })).scrollIntoView());
    return true;
  };
}
