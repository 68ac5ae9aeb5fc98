#include "fs/recovery_copy.h"

#include "app/app_config.h"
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

std::string sharedCopyPath(const std::string& target) {
  return sharedRecoveryFolder() + "/" + sharedRecoveryCopyName(canonicalPath(target), nameOf(target));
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

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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
  const std::string folder = parentOf(target);
  const std::string besideName = recoveryCopyName(nameOf(target));
  const Status beside = writeCopy(folder, besideName, bytes);
  if (beside) return success(folder + "/" + besideName);

  const std::string sharedFolder = sharedRecoveryFolder();
  Status shared = makeFolders(sharedFolder);
  const std::string sharedPath = sharedCopyPath(target);
  if (shared) shared = writeCopy(sharedFolder, nameOf(sharedPath), bytes);
  if (shared) return success(sharedPath);
  return failure("beside it: " + beside.error() + "; in " + sharedFolder + ": " + shared.error());
}

void discardRecoveryCopy(const std::string& copyPath) {
  if (::unlink(copyPath.c_str()) == 0) syncFolder(parentOf(copyPath));
}

std::optional<std::string> existingRecoveryCopy(std::string_view path) {
  auto checked = systemPath(path);
  if (!checked) return std::nullopt;
  const std::string target = followLinks(checked.value());
  const std::string beside = parentOf(target) + "/" + recoveryCopyName(nameOf(target));
  if (isRegularFile(beside)) return beside;
  const std::string shared = sharedCopyPath(target);
  if (isRegularFile(shared)) return shared;
  return std::nullopt;
}

}  // namespace vellux::fs
