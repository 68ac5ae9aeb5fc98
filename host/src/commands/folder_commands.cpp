#include "commands/folder_commands.h"

#include "fs/entry_checks.h"
#include "fs/file_move.h"
#include "fs/file_system.h"
#include "fs/name_rules.h"
#include "fs/os_error.h"
#include "fs/path_rules.h"
#include "fs/unicode_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <tuple>

namespace vellux::commands {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

enum class EntryKind { Directory, RegularFile, Other, Vanished };

EntryKind kindOf(DIR* dir, const dirent& entry) {
  switch (entry.d_type) {
    case DT_DIR: return EntryKind::Directory;
    case DT_REG: return EntryKind::RegularFile;
    case DT_UNKNOWN: break;
    default: return EntryKind::Other;
  }
  // Some file systems do not tell the kind while listing; ask without following links.
  struct stat info {};
  if (::fstatat(::dirfd(dir), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? EntryKind::Vanished : EntryKind::Other;
  }
  if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
  if (S_ISREG(info.st_mode)) return EntryKind::RegularFile;
  return EntryKind::Other;
}

Result<std::vector<ListedEntry>> readFolder(const std::string& path) {
  auto checked = fs::systemPath(path);
  if (!checked) return Error{checked.error()};
  UniqueDir dir(::opendir(checked.value().c_str()));
  if (!dir) return fs::lastOsFailure();
  std::vector<ListedEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) return fs::lastOsFailure();
      return success(std::move(entries));
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Links are dropped, and so are pipes, sockets and devices: none of them is a document or a folder.
    switch (kindOf(dir.get(), *entry)) {
      case EntryKind::Directory: entries.push_back({fs::toValidUtf8(name), true}); break;
      case EntryKind::RegularFile:
        if (fs::hasMarkdownExtension(name)) entries.push_back({fs::toValidUtf8(name), false});
        break;
      case EntryKind::Other:
      case EntryKind::Vanished: break;
    }
  }
}

}  // namespace

std::string untitledName(int number) {
  return number == 1 ? std::string("Untitled.md") : "Untitled " + std::to_string(number) + ".md";
}

void sortListing(std::vector<ListedEntry>& entries) {
  struct Keyed {
    std::string lower;
    ListedEntry entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  for (auto& entry : entries) keyed.push_back({fs::fullLowerCase(entry.name), std::move(entry)});
  // std::string compares bytes as unsigned values, which for UTF-8 is code-point order.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(b.entry.isDirectory, a.lower, a.entry.name) < std::tie(a.entry.isDirectory, b.lower, b.entry.name);
  });
  entries.clear();
  for (auto& item : keyed) entries.push_back(std::move(item.entry));
}

bridge::Outcome listMarkdownDirectory(const bridge::Arguments& args) {
  const auto path = args.requiredString("path");
  if (!path) return bridge::Outcome::error(path.error());
  if (auto folder = fs::checkListingFolder(path.value()); !folder) return bridge::Outcome::error(folder.error());
  auto entries = readFolder(path.value());
  if (!entries) return bridge::Outcome::error(entries.error());
  sortListing(entries.value());
  bridge::json listing = bridge::json::array();
  for (const auto& entry : entries.value()) {
    bridge::json record = bridge::json::object();
    record["name"] = entry.name;
    record["path"] = fs::joinPath(path.value(), entry.name);
    record["isDirectory"] = entry.isDirectory;
    listing.push_back(std::move(record));
  }
  return bridge::Outcome::value(std::move(listing));
}

bridge::Outcome createMarkdownDocument(const bridge::Arguments& args) {
  const auto folder = args.requiredString("folder");
  if (!folder) return bridge::Outcome::error(folder.error());
  if (auto checked = fs::checkCreationFolder(folder.value()); !checked) return bridge::Outcome::error(checked.error());
  for (int number = 1; number <= kUntitledCandidates; ++number) {
    const std::string candidate = fs::joinPath(folder.value(), untitledName(number));
    // Creating and testing for an existing entry are one step, so a concurrent creator is never overwritten.
    fs::Opened created = fs::openChecked(candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
    if (created.fd.valid()) {
      if (auto closed = created.fd.close(); !closed) return bridge::Outcome::error(closed.error());
      return bridge::Outcome::value(candidate);
    }
    if (created.error != EEXIST) return bridge::Outcome::error(fs::osErrorMessage(created.error));
  }
  return bridge::Outcome::error(kNoUnusedDocumentName);
}

bridge::Outcome relocateMarkdownDocument(const bridge::Arguments& args) {
  const auto source = args.requiredString("source");
  if (!source) return bridge::Outcome::error(source.error());
  const auto folder = args.requiredString("folder");
  if (!folder) return bridge::Outcome::error(folder.error());
  const auto name = args.optionalString("name");
  if (!name) return bridge::Outcome::error(name.error());

  if (auto file = fs::checkMarkdownFile(source.value()); !file) return bridge::Outcome::error(file.error());
  const std::string newName = name.value().value_or(fs::fileNameOf(source.value()));
  if (!fs::isValidUtf8(newName)) return bridge::Outcome::error(kInvalidFileName);
  if (auto valid = fs::checkEntryName(newName); !valid) return bridge::Outcome::error(valid.error());
  if (auto markdown = fs::checkMarkdownName(newName); !markdown) return bridge::Outcome::error(markdown.error());
  if (auto destinationFolder = fs::checkExistingFolder(folder.value(), fs::kSelectDestinationFolder);
      !destinationFolder) {
    return bridge::Outcome::error(destinationFolder.error());
  }

  const std::string destination = fs::joinPath(folder.value(), newName);
  if (fs::samePath(destination, source.value())) return bridge::Outcome::value(source.value());
  if (auto moved = fs::moveByCopy(source.value(), destination); !moved) return bridge::Outcome::error(moved.error());
  return bridge::Outcome::value(destination);
}

bridge::Outcome deleteMarkdownDocument(const bridge::Arguments& args) {
  const auto path = args.requiredString("path");
  if (!path) return bridge::Outcome::error(path.error());
  if (auto file = fs::checkMarkdownFile(path.value()); !file) return bridge::Outcome::error(file.error());
  // Removing a name never follows a link and, here, ignores the file's own write permission, as a
  // delete that clears the read-only mark would.
  if (::unlink(path.value().c_str()) != 0) return bridge::Outcome::error(fs::osErrorMessage(errno));
  return bridge::Outcome::null();
}

bridge::Outcome createBrowserDirectory(const bridge::Arguments& args) {
  const auto parent = args.requiredString("parent");
  if (!parent) return bridge::Outcome::error(parent.error());
  const auto name = args.requiredString("name");
  if (!name) return bridge::Outcome::error(name.error());
  if (auto valid = fs::checkEntryName(name.value()); !valid) return bridge::Outcome::error(valid.error());
  if (auto folder = fs::checkExistingFolder(parent.value(), fs::kSelectParentFolder); !folder) {
    return bridge::Outcome::error(folder.error());
  }
  const std::string created = fs::joinPath(parent.value(), name.value());
  auto checked = fs::systemPath(created);
  if (!checked) return bridge::Outcome::error(checked.error());
  if (::mkdir(checked.value().c_str(), 0777) != 0) return bridge::Outcome::error(fs::osErrorMessage(errno));
  return bridge::Outcome::value(created);
}

}  // namespace vellux::commands
