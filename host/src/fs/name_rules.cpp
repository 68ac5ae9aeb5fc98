/*
 * Judges single entry names by their text alone, without touching the disk. Character rules work
 * on decoded code points, while the extension and device-name rules compare bytes and fold only
 * ASCII letters. checkEntryName and checkMarkdownName are independent, so a name passing one may
 * still fail the other.
 */
#include "fs/name_rules.h"

#include "fs/unicode_text.h"

#include <string>

namespace vellux::fs {
namespace {

bool isControl(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool isForbiddenNameCharacter(char32_t c) {
  switch (c) {
    case U'<':
    case U'>':
    case U':':
    case U'"':
    case U'/':
    case U'\\':
    case U'|':
    case U'?':
    case U'*': return true;
    default: return isControl(c);
  }
}

bool isBlank(const std::vector<char32_t>& characters) {
  for (const char32_t c : characters) {
    if (!isUnicodeWhiteSpace(c)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string_view> extensionOf(std::string_view name) {
  // Without this test the last dot, at index 1, would give ".." an empty extension.
  if (name == "..") return std::nullopt;
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

bool hasMarkdownExtension(std::string_view name) {
  const auto extension = extensionOf(name);
  if (!extension || extension->size() != 2) return false;
  const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return fold((*extension)[0]) == 'm' && fold((*extension)[1]) == 'd';
}

bool isReservedDeviceName(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  for (char& c : stem) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  // The length test keeps "COM10" allowed, and the digit range does the same for "COM0";
  // "com1.tar.md" is refused through its stem "COM1".
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

Status checkEntryName(std::string_view name) {
  const std::vector<char32_t> characters = codePoints(name);
  // An empty name counts as blank too, so back() below has a character to read.
  if (isBlank(characters)) return failure(kInvalidEntryName);
  if (characters.back() == U'.' || characters.back() == U' ') return failure(kInvalidEntryName);
  for (const char32_t c : characters) {
    if (isForbiddenNameCharacter(c)) return failure(kInvalidEntryName);
  }
  if (isReservedDeviceName(name)) return failure(kReservedName);
  return success();
}

Status checkMarkdownName(std::string_view name) {
  if (!hasMarkdownExtension(name)) return failure(kNameMustEndInMd);
  return success();
}

}  // namespace vellux::fs
