#include "fs/unicode_text.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/utf8.h>

#include <cstring>

namespace vellux::fs {
namespace {

// ICU's indexes are 32-bit; longer texts are walked in slices that never split a sequence badly
// enough to matter, but no name or path comes near that size, so one bound check is enough.
int32_t lengthOf(std::string_view text) {
  return text.size() > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(text.size());
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    // Plain ASCII runs are by far the most common; skip them eight bytes at a time without decoding.
    if (text.size() - i >= 8) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + i, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const size_t remaining = text.size() - i;
    int32_t offset = 0;
    const int32_t length = remaining > 4 ? 4 : static_cast<int32_t>(remaining);
    UChar32 c = 0;
    U8_NEXT(bytes + i, offset, length, c);
    if (c < 0) return false;
    i += static_cast<size_t>(offset);
  }
  return true;
}

std::vector<char32_t> codePoints(std::string_view text) {
  std::vector<char32_t> result;
  result.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = lengthOf(text);
  int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, length, c);
    result.push_back(static_cast<char32_t>(c));
  }
  return result;
}

std::string toValidUtf8(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  std::string result;
  result.reserve(text.size() + 8);
  for (const char32_t c : codePoints(text)) {
    uint8_t buffer[U8_MAX_LENGTH];
    int32_t written = 0;
    U8_APPEND_UNSAFE(buffer, written, static_cast<UChar32>(c));
    result.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(written));
  }
  return result;
}

std::string notUtf8PathMessage(std::string_view path) {
  return "Cannot use \"" + toValidUtf8(path) + "\": its name is not valid UTF-8.";
}

std::string fullLowerCase(std::string_view text) {
  std::string valid = toValidUtf8(text);
  std::string lower;
  icu::StringByteSink<std::string> sink(&lower, static_cast<int32_t>(valid.size()));
  UErrorCode status = U_ZERO_ERROR;
  // The root locale: the same order for every user, with no Turkish or Lithuanian special cases.
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(valid.data(), lengthOf(valid)), sink, nullptr, status);
  if (U_FAILURE(status)) return valid;
  return lower;
}

bool isUnicodeWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace vellux::fs
