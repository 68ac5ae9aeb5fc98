/*
 * Turns a request path into one of the stored assets, names its content type and unpacks its
 * bytes. findAsset normalizes the path, gives it the leading slash the store's keys have, and
 * tries a fixed list of candidates by exact comparison. The asset it returns is still compressed;
 * decompress produces the bytes, whose beginning mimeTypeFor can inspect when the extension is not
 * known. Nothing here keeps state between calls.
 */
#include "assets/asset_lookup.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace vellux::assets {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in a single pass, so "%2541" becomes "%41" and is not decoded again. A percent sign
// without two hex digits after it is kept as it stands.
std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // For "%41" this is 4 * 16 + 1 = 65, the letter A.
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string withLeadingSlash(std::string path) {
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

// The pointer refers into the store's own array, so it is valid only as long as that array is.
const Asset* exact(std::span<const Asset> store, std::string_view key) {
  const auto found = std::find_if(store.begin(), store.end(), [key](const Asset& a) { return a.path == key; });
  return found == store.end() ? nullptr : &*found;
}

std::string lowerExtension(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot before the last slash belongs to a folder name: "/v1.2/readme" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot + 1));
  // Taking unsigned char matters: tolower is undefined for negative values, which bytes above 127
  // can be as plain char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

// The slash is dropped before decoding, so an encoded one at the end survives: "/a%2F" gives
// "/a/". Both "/" and "//" end up as "index.html".
std::string normalizeRequestPath(std::string_view requestPath) {
  if (!requestPath.empty() && requestPath.back() == '/') requestPath.remove_suffix(1);
  std::string decoded = percentDecode(requestPath);
  if (decoded.empty() || decoded == "/") return "index.html";
  return decoded;
}

const Asset* findAsset(std::span<const Asset> store, std::string_view requestPath) {
  const std::string path = withLeadingSlash(normalizeRequestPath(requestPath));
  // "/docs/" tries "/docs", "/docs.html", "/docs/index.html" and then "/index.html", so an unknown
  // path gets the start page rather than nothing.
  for (const std::string& candidate : {path, path + ".html", path + "/index.html", std::string("/index.html")}) {
    if (const Asset* asset = exact(store, candidate)) return asset;
  }
  return nullptr;
}

std::string mimeTypeFor(std::string_view path, std::string_view bytes) {
  static const std::array<std::pair<std::string_view, std::string_view>, 17> byExtension{{
      {"html", "text/html"},
      {"htm", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"json", "application/json"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"png", "image/png"},
      {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},
      {"wasm", "application/wasm"},
      {"txt", "text/plain"},
      {"md", "text/markdown"},
      {"map", "application/json"},
  }};
  const std::string ext = lowerExtension(path);
  for (const auto& [known, type] : byExtension) {
    if (ext == known) return std::string(type);
  }
  // The content is consulted only after the extension table has failed, so a known extension wins
  // whatever the bytes are.
  if (bytes.starts_with("\x89PNG")) return "image/png";
  const auto firstText = bytes.find_first_not_of(" \t\r\n");
  if (firstText != std::string_view::npos && bytes[firstText] == '<') return "text/html";
  return "application/octet-stream";
}

Result<std::string> decompress(std::string_view compressed) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return failure("Could not start the asset decompressor.");
  std::string out;
  std::array<uint8_t, 65536> buffer{};
  auto available_in = compressed.size();
  const auto* next_in = reinterpret_cast<const uint8_t*>(compressed.data());
  // Starting from this value makes the loop run at least once. The decoder advances next_in and
  // available_in itself, so each pass resumes where the last one stopped, with an empty buffer.
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    size_t available_out = buffer.size();
    uint8_t* next_out = buffer.data();
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
  }
  BrotliDecoderDestroyInstance(state);
  // All the input was offered at once, so a request for more input means a truncated stream and
  // fails just like a corrupt one.
  if (result != BROTLI_DECODER_RESULT_SUCCESS)
    return failure("A built-in asset is damaged and cannot be decompressed.");
  return success(std::move(out));
}

}  // namespace vellux::assets
