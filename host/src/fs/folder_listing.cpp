/*
 * Reads a folder through one directory stream and pairs each name with its kind, taken from the
 * listing itself or, where that is missing, from a stat of the entry. A failed read discards what
 * was gathered and returns the error.
 */
#include "fs/folder_listing.h"

#include "fs/file_system.h"
#include "fs/os_error.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace vellux::fs {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

// The entry's kind; none when it vanished since it was listed.
std::optional<EntryKind> kindOf(DIR* dir, const dirent& entry) {
  switch (entry.d_type) {
    case DT_DIR: return EntryKind::Directory;
    case DT_REG: return EntryKind::RegularFile;
    case DT_UNKNOWN: break;
    default: return EntryKind::Other;
  }
  // Some file systems do not tell the kind while listing; ask without following links.
  struct stat info {};
  // The name is looked up relative to the open directory, so renaming the folder meanwhile does
  // not misdirect it.
  if (::fstatat(::dirfd(dir), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return EntryKind::Other;
  }
  if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
  if (S_ISREG(info.st_mode)) return EntryKind::RegularFile;
  return EntryKind::Other;
}

}  // namespace

Result<std::vector<FolderEntry>> listFolder(std::string_view path) {
  auto checked = systemPath(path);
  if (!checked) return Error{checked.error()};
  const UniqueDir dir(::opendir(checked.value().c_str()));
  if (!dir) return lastOsFailure();
  std::vector<FolderEntry> entries;
  for (;;) {
    // readdir returns null both at the end and on failure, and only a failure sets errno; kindOf
    // may have left an old value there.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) return lastOsFailure();
      return success(std::move(entries));
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (const auto kind = kindOf(dir.get(), *entry)) entries.push_back({std::string(name), *kind});
  }
}

}  // namespace vellux::fs
