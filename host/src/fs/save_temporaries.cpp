#include "fs/save_temporaries.h"

#include "fs/os_error.h"
#include "fs/save_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <random>
#include <vector>

namespace vellux::fs {
namespace {

std::string randomPart(std::mt19937& generator) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
  std::string part;
  for (int i = 0; i < 8; ++i) part += kAlphabet[pick(generator)];
  return part;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Whether the entry `name` of `dir` is a temporary file no running save owns; removes it if so.
void removeIfLeftBehind(DIR* dir, const char* name, time_t now) {
  const int folder = ::dirfd(dir);
  struct stat info {};
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return;
  if (now - info.st_mtim.tv_sec <= kStaleAfterSeconds) return;
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  const UniqueFd held(fd);
  // A running save holds the lock on its file; holding it here until the name is gone keeps a save
  // from taking it up in between.
  if (::flock(held.get(), LOCK_EX | LOCK_NB) != 0) return;
  ::unlinkat(folder, name, 0);
}

}  // namespace

Result<SaveTemporary> createSaveTemporary(const std::string& folder, std::string_view documentName, mode_t mode) {
  const std::string prefix = folder + "/" + temporaryPrefix(documentName);
  // Seeded afresh for each save: concurrent saves on several workers share no generator.
  std::mt19937 generator{std::random_device{}()};
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string candidate = prefix + randomPart(generator) + ".tmp";
    Opened opened = openChecked(candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, mode);
    if (opened.fd.valid()) {
      // A file system without locks still gets the age rule's protection.
      (void)::flock(opened.fd.get(), LOCK_EX | LOCK_NB);
      return success(SaveTemporary{std::move(candidate), std::move(opened.fd)});
    }
    if (opened.error != EEXIST) return osFailure(opened.error);
  }
  return osFailure(EEXIST);
}

void removeStaleSaveTemporaries(const std::string& folder, std::string_view documentName, time_t now) {
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return;
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (isTemporaryOf(entry->d_name, documentName)) candidates.emplace_back(entry->d_name);
  }
  // Removed after the listing, which removals in the middle of it may confuse.
  for (const std::string& name : candidates) removeIfLeftBehind(dir.get(), name.c_str(), now);
}

}  // namespace vellux::fs
