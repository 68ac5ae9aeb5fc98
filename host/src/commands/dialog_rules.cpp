/*
 * Works on strings alone; the one question about the disk goes through the caller's isFolder.
 */
#include "commands/dialog_rules.h"

#include "fs/name_rules.h"

namespace vellux::commands {

// ASCII letters differ between cases only in bit 0x20, so setting and clearing it gives both
// forms. Other characters stay single: "mp3" gives "*.[mM][pP]3".
std::string anyCaseFilterPattern(const std::string& extension) {
  std::string pattern = "*.";
  for (const char c : extension) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
      pattern += c;
      continue;
    }
    const char lower = static_cast<char>(c | 0x20);
    const char upper = static_cast<char>(c & ~0x20);
    pattern += std::string("[") + lower + upper + "]";
  }
  return pattern;
}

// Only the part after the last slash is examined, so a dot in a folder name does not count:
// "/v1.2/notes" becomes "/v1.2/notes.md".
std::string withDefaultExtension(const std::string& chosen, const std::optional<FileFilter>& filter) {
  if (!filter || filter->extensions.empty()) return chosen;
  const size_t slash = chosen.find_last_of('/');
  const std::string_view typedName =
      slash == std::string::npos ? std::string_view(chosen) : std::string_view(chosen).substr(slash + 1);
  if (typedName.empty() || fs::extensionOf(typedName)) return chosen;
  return chosen + "." + filter->extensions.front();
}

// Empty folders count as absent, and home is returned without asking isFolder.
std::string startFolderFor(const DialogRequest& request, const std::string& lastFolder, const std::string& home,
                           const std::function<bool(const std::string&)>& isFolder) {
  if (request.startFolder && !request.startFolder->empty() && isFolder(*request.startFolder)) {
    return *request.startFolder;
  }
  if (!lastFolder.empty() && isFolder(lastFolder)) return lastFolder;
  return home;
}

}  // namespace vellux::commands
