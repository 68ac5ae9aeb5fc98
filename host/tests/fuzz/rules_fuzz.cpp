// The pure rules on arbitrary bytes: the base64 decoder and the path and name rules in both flavours.
// Besides crashes it checks properties every input must keep.

#include "commands/base64_decoder.h"
#include "fs/name_rules.h"
#include "fs/path_rules.h"
#include "fs/unicode_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using vellux::fs::PathFlavour;

void require(bool holds) {
  // Traps instead of throwing, so no handler can swallow a broken property and the fuzzer stops on
  // that input.
  if (!holds) __builtin_trap();
}

// A separate encoder for checking the decoder by a round trip.
std::string encodeBase64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    uint32_t bits = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended over the bits already collected.
    // Missing bytes count as zero.
    for (size_t j = 0; j < 3; ++j) bits = (bits << 8) | (j < n ? static_cast<uint8_t>(bytes[i + j]) : 0u);
    // A group of n bytes gives n + 1 letters and is then padded. For the single byte M (0x4D) the
    // bits are 0x4D0000, the letters have indexes 19 and 16, and the result is TQ==.
    for (size_t j = 0; j < 4; ++j) out += j <= n ? kAlphabet[(bits >> (18 - 6 * j)) & 63] : '=';
  }
  return out;
}

void checkBase64(std::string_view text) {
  const auto decoded = vellux::commands::decodeBase64(text);
  if (decoded.ok()) {
    // Strict decoding accepts exactly one spelling of each byte string.
    require(encodeBase64(decoded.value()) == text);
  } else {
    const std::string& message = decoded.error();
    require(message.starts_with("Invalid symbol ") || message.starts_with("Invalid input length: ") ||
            message.starts_with("Invalid last symbol ") || message == "Invalid padding");
  }
}

void checkPaths(const std::string& path, const std::string& other, PathFlavour flavour) {
  require(vellux::fs::samePath(path, path, flavour));
  require(vellux::fs::samePath(path, other, flavour) == vellux::fs::samePath(other, path, flavour));
  (void)vellux::fs::fileNameOf(path, flavour);
  const bool absolute = vellux::fs::isAbsolutePath(path, flavour);
  // Only a name that passes the check is joined; arbitrary text could hold separators or climb
  // upwards.
  if (vellux::fs::checkEntryName(other).ok()) {
    const std::string joined = vellux::fs::joinPath(path, other, flavour);
    // A checked name never climbs out of the folder it is joined to.
    if (absolute) require(vellux::fs::isAbsolutePath(joined, flavour));
    if (flavour == PathFlavour::Posix) require(vellux::fs::fileNameOf(joined, flavour) == other);
  }
}

void checkName(const std::string& name) {
  const auto checked = vellux::fs::checkEntryName(name);
  if (checked.ok()) {
    // The length 10 counts the closing NUL, which is one of the forbidden characters.
    for (const char forbidden : std::string_view("<>:\"/\\|?*\0", 10))
      require(name.find(forbidden) == std::string::npos);
    require(!vellux::fs::isReservedDeviceName(name));
  }
  if (vellux::fs::hasMarkdownExtension(name)) require(vellux::fs::extensionOf(name)->size() == 2);
  // Both results must be valid UTF-8 even when the input is not.
  require(vellux::fs::isValidUtf8(vellux::fs::toValidUtf8(name)));
  require(vellux::fs::isValidUtf8(vellux::fs::fullLowerCase(name)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkBase64(text);
  const size_t split = text.find('\n');
  // Without a line break the position is npos, so the first part is the whole text and the second
  // stays empty.
  const std::string first = text.substr(0, split);
  const std::string second = split == std::string::npos ? std::string() : text.substr(split + 1);
  checkPaths(first, second, PathFlavour::Posix);
  checkPaths(first, second, PathFlavour::Windows);
  checkName(first);
  checkName(text);
  return 0;
}
