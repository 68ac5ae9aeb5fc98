#include "fs/save_names.h"

#include <cstdint>
#include <cstdio>

namespace vellux::fs {
namespace {

constexpr std::string_view kTemporaryMarker = ".vellux-save-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kRecoverySuffix = ".vellux-recovery";
constexpr size_t kRandomLength = 8;
constexpr size_t kLongestFileName = 255;
// What is left of a long name once the hash and the suffixes are added.
constexpr size_t kCutNameLength = 200;

// At most `limit` bytes of `name`, never ending inside a UTF-8 sequence.
std::string_view cutName(std::string_view name, size_t limit) {
  if (name.size() <= limit) return name;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// FNV-1a: a stable hash, the same in every run, so a name made at one save is found again later.
std::string hashOf(std::string_view text) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char hex[17] = {};
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

bool isRandomPart(std::string_view text) {
  if (text.size() != kRandomLength) return false;
  for (const char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Whether `entryName` is `prefix`, the random part and ".tmp".
bool isTemporaryWithPrefix(std::string_view entryName, std::string_view prefix) {
  if (!entryName.starts_with(prefix) || !entryName.ends_with(kTemporarySuffix)) return false;
  entryName.remove_prefix(prefix.size());
  if (entryName.size() < kTemporarySuffix.size()) return false;
  entryName.remove_suffix(kTemporarySuffix.size());
  return isRandomPart(entryName);
}

}  // namespace

std::string temporaryPrefix(std::string_view documentName) {
  const size_t room = kLongestFileName - 1 - kTemporaryMarker.size() - kRandomLength - kTemporarySuffix.size();
  std::string prefix = ".";
  prefix += cutName(documentName, room);
  prefix += kTemporaryMarker;
  return prefix;
}

bool isTemporaryOf(std::string_view entryName, std::string_view documentName) {
  return isTemporaryWithPrefix(entryName, temporaryPrefix(documentName)) ||
         isTemporaryWithPrefix(entryName, kTemporaryMarker);
}

std::string recoveryCopyName(std::string_view documentName) {
  std::string name = ".";
  if (1 + documentName.size() + kRecoverySuffix.size() <= kLongestFileName) {
    name += documentName;
  } else {
    name += cutName(documentName, kCutNameLength);
    name += '~';
    name += hashOf(documentName);
  }
  name += kRecoverySuffix;
  return name;
}

std::string sharedRecoveryCopyName(std::string_view fullPath, std::string_view documentName, int number) {
  std::string name = hashOf(fullPath);
  name += '-';
  name += cutName(documentName, kCutNameLength);
  if (number > 1) name += "." + std::to_string(number);
  name += kRecoverySuffix;
  return name;
}

}  // namespace vellux::fs
