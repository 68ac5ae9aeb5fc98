/** Standard base64 with "=" padding of the given bytes, read through the browser's file reader. */
export function encodePdfBase64(bytes: Uint8Array): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const text = typeof reader.result === "string" ? reader.result : "";
      const comma = text.indexOf(",");
      resolve(comma === -1 ? text : text.slice(comma + 1));
    };
    reader.onerror = () => reject(reader.error ?? new Error("Failed to encode PDF bytes."));
    reader.readAsDataURL(new Blob([bytes as BlobPart]));
  });
}
