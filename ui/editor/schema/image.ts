import { Image } from "@tiptap/extension-image";

// Inline images; any `img` with a `src` (data URLs included) is accepted. There is no typing shortcut
// for images.
export const image = Image.extend({
  draggable: true,
  addInputRules() {
    return [];
  },
}).configure({
  inline: true,
  allowBase64: true,
});
