#include "fs/recovery_copy.h"

#include "app/app_config.h"
#include "fs/file_operations.h"
#include "fs/file_system.h"
#include "fs/os_error.h"
#include "fs/save_names.h"
#include "fs/save_temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace vellux::fs {
namespace {

// The document's path with its folder resolved, so a copy made under one spelling of the path is
// found under another.
std::string canonicalPath(const std::string& target) {
  char resolved[PATH_MAX];
  if (::realpath(parentOf(target).c_str(), resolved) == nullptr) return target;
  std::string path = resolved;
  if (path != "/") path += '/';
  return path + nameOf(target);
}

// Copies of one document kept side by side: a copy is never replaced, so a later save does not take
// away what an earlier interrupted one left before the user has looked at it.
constexpr int kCopiesKept = 5;

std::string sharedCopyPath(const std::string& target, int number) {
  return sharedRecoveryFolder() + "/" + sharedRecoveryCopyName(canonicalPath(target), nameOf(target), number);
}

// Where the copies of the document at `target` go, in the order they are tried.
std::vector<std::string> copyPlaces(const std::string& target) {
  std::vector<std::string> places{parentOf(target) + "/" + recoveryCopyName(nameOf(target))};
  for (int number = 1; number <= kCopiesKept; ++number) places.push_back(sharedCopyPath(target, number));
  return places;
}

// Makes `folder` and the folders above it, private to the user.
Status makeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return lastOsFailure();
    if (slash == std::string::npos) return success();
  }
}

// Writes the copy named `copyName` in `folder` through a temporary file, so the name only ever holds a
// whole copy. Private to the user: the shared folder may be read by others.
Status writeCopy(const std::string& folder, const std::string& copyName, std::string_view bytes) {
  removeStaleSaveTemporaries(folder, copyName, std::time(nullptr));
  auto temporary = createSaveTemporary(folder, copyName, 0600);
  if (!temporary) return Error{temporary.error()};
  SaveTemporary& file = temporary.value();
  Status written = writeAll(file.fd.get(), bytes);
  if (written) written = syncToDevice(file.fd.get());
  if (written) written = file.fd.close();
  if (written && ::rename(file.path.c_str(), (folder + "/" + copyName).c_str()) != 0) written = lastOsFailure();
  if (!written) {
    ::unlink(file.path.c_str());
    return written;
  }
  syncFolder(folder);
  return success();
}

}  // namespace

std::string sharedRecoveryFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (dataHome != nullptr && dataHome[0] == '/') {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.local/share";
  }
  return base + "/" + app::kIdentifier + "/recovery";
}

Result<std::string> keepRecoveryCopy(const std::string& target, std::string_view bytes) {
  std::optional<std::string> besideFailure;
  std::optional<std::string> sharedFailure;
  const std::string sharedFolder = sharedRecoveryFolder();
  for (const std::string& place : copyPlaces(target)) {
    if (entryExists(place)) continue;
    const bool beside = parentOf(place) != sharedFolder;
    if (!beside && !sharedFailure) {
      if (auto made = makeFolders(sharedFolder); !made) {
        sharedFailure = made.error();
        break;
      }
    }
    const Status written = writeCopy(parentOf(place), nameOf(place), bytes);
    if (written) return success(place);
    (beside ? besideFailure : sharedFailure) = written.error();
    if (!beside) break;
  }
  if (!besideFailure && !sharedFailure) {
    return failure("earlier interrupted saves left copies in every place for one, the newest " +
                   existingRecoveryCopy(target).value_or(sharedFolder) + "; remove those no longer needed");
  }
  std::string reason;
  if (besideFailure) reason = "beside it: " + *besideFailure;
  if (besideFailure && sharedFailure) reason += "; ";
  if (sharedFailure) reason += "in " + sharedFolder + ": " + *sharedFailure;
  return failure(reason);
}

void discardRecoveryCopy(const std::string& copyPath) {
  if (::unlink(copyPath.c_str()) == 0) syncFolder(parentOf(copyPath));
}

std::optional<std::string> existingRecoveryCopy(std::string_view path) {
  auto checked = systemPath(path);
  if (!checked) return std::nullopt;
  // The newest copy holds the content the user saved last.
  std::optional<std::string> newest;
  struct timespec newestTime {};
  for (const std::string& place : copyPlaces(followLinks(checked.value()))) {
    struct stat info {};
    if (::lstat(place.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const struct timespec& modified = info.st_mtim;
    if (!newest || modified.tv_sec > newestTime.tv_sec ||
        (modified.tv_sec == newestTime.tv_sec && modified.tv_nsec > newestTime.tv_nsec)) {
      newest = place;
      newestTime = modified;
    }
  }
  return newest;
}

}  // namespace vellux::fs
