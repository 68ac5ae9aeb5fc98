#include "commands/base64_decoder.h"

#include <array>
#include <cstdint>

namespace vellux::commands {
namespace {

constexpr uint8_t kInvalid = 0xFF;
constexpr char kPad = '=';

constexpr std::array<uint8_t, 256> makeDecodeTable() {
  std::array<uint8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < alphabet.size(); ++i) table[static_cast<uint8_t>(alphabet[i])] = static_cast<uint8_t>(i);
  return table;
}

constexpr std::array<uint8_t, 256> kDecodeTable = makeDecodeTable();

uint8_t byteAt(std::string_view text, size_t index) { return static_cast<uint8_t>(text[index]); }

Error invalidSymbol(size_t offset, uint8_t byte) {
  return failure("Invalid symbol " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".");
}

// The final one to four symbols, where padding may appear.
Status decodeSuffix(std::string_view text, size_t start, std::string& out) {
  uint8_t morsels[4] = {0, 0, 0, 0};
  size_t morselCount = 0;
  size_t paddingCount = 0;
  size_t firstPaddingOffset = 0;
  uint8_t lastSymbol = 0;

  for (size_t i = start; i < text.size(); ++i) {
    const uint8_t byte = byteAt(text, i);
    const size_t indexInQuad = i - start;
    if (byte == kPad) {
      // Padding may only follow two or three symbols of the quad.
      if (indexInQuad < 2) return invalidSymbol(i, byte);
      if (paddingCount == 0) firstPaddingOffset = indexInQuad;
      ++paddingCount;
      continue;
    }
    // A symbol after padding: the padding is what is out of place.
    if (paddingCount > 0) return invalidSymbol(start + firstPaddingOffset, kPad);
    lastSymbol = byte;
    const uint8_t morsel = kDecodeTable[byte];
    if (morsel == kInvalid) return invalidSymbol(i, byte);
    morsels[morselCount++] = morsel;
  }

  if (!text.empty() && morselCount < 2) return failure("Invalid input length: " + std::to_string(start + morselCount));
  if ((paddingCount + morselCount) % 4 != 0) return failure("Invalid padding");

  const size_t byteCount = morselCount * 6 / 8;
  const uint32_t bits = (uint32_t{morsels[0]} << 26) | (uint32_t{morsels[1]} << 20) | (uint32_t{morsels[2]} << 14) |
                        (uint32_t{morsels[3]} << 8);
  // Bits of the last symbol beyond the data would make a second spelling of the same bytes.
  const uint32_t unusedMask = ~uint32_t{0} >> (byteCount * 8);
  if (byteCount < 4 && (bits & unusedMask) != 0) {
    return failure("Invalid last symbol " + std::to_string(lastSymbol) + ", offset " +
                   std::to_string(start + morselCount - 1) + ".");
  }
  for (size_t i = 0; i < byteCount; ++i) out.push_back(static_cast<char>((bits >> (24 - 8 * i)) & 0xFF));
  return success();
}

}  // namespace

Result<std::string> decodeBase64(std::string_view text) {
  const size_t remainder = text.size() % 4;
  // A single stray symbol at the very end (a newline, say) is reported as the symbol it is.
  if (remainder == 1) {
    const uint8_t last = byteAt(text, text.size() - 1);
    if (last != kPad && kDecodeTable[last] == kInvalid) return invalidSymbol(text.size() - 1, last);
  }
  // Every complete quad except the last one holds no padding.
  const size_t suffixLength = remainder == 0 ? 4 : remainder;
  const size_t suffixStart = text.size() >= suffixLength ? text.size() - suffixLength : 0;

  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  for (size_t quad = 0; quad < suffixStart; quad += 4) {
    uint32_t bits = 0;
    for (size_t i = quad; i < quad + 4; ++i) {
      const uint8_t morsel = kDecodeTable[byteAt(text, i)];
      if (morsel == kInvalid) return invalidSymbol(i, byteAt(text, i));
      bits = (bits << 6) | morsel;
    }
    out.push_back(static_cast<char>((bits >> 16) & 0xFF));
    out.push_back(static_cast<char>((bits >> 8) & 0xFF));
    out.push_back(static_cast<char>(bits & 0xFF));
  }
  if (auto suffix = decodeSuffix(text, suffixStart, out); !suffix) return Error{suffix.error()};
  return success(std::move(out));
}

}  // namespace vellux::commands
