#include "fs/safe_save.h"

#include "fs/file_system.h"
#include "fs/os_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

namespace vellux::fs {
namespace {

// Follows symbolic links at the end of `path` one hop at a time, so a link to a file that does not
// exist yet still names where the content belongs. A loop is left for the open to report.
std::string finalTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<size_t>(length) >= buffer.size()) return current;
    std::string target(buffer.data(), static_cast<size_t>(length));
    if (!target.empty() && target.front() == '/') {
      current = std::move(target);
    } else {
      current = parentOf(current);
      current += '/';
      current += target;
    }
  }
  return current;
}

std::string randomSuffix(std::mt19937& generator) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kAlphabet[pick(generator)];
  return suffix;
}

struct TemporaryFile {
  std::string path;
  UniqueFd fd;
};

// A new, empty hidden file beside `target`; the umask applies to its permission bits as to any new file.
Result<TemporaryFile> createTemporaryBeside(const std::string& target) {
  const std::string folder = parentOf(target);
  // Seeded afresh for each save: concurrent saves on several workers share no generator.
  std::mt19937 generator{std::random_device{}()};
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string candidate = folder + "/.vellux-save-" + randomSuffix(generator) + ".tmp";
    Opened opened = openChecked(candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
    if (opened.fd.valid()) return success(TemporaryFile{std::move(candidate), std::move(opened.fd)});
    if (opened.error != EEXIST) return osFailure(opened.error);
  }
  return osFailure(EEXIST);
}

// The old way: truncate and write through the existing descriptor.
Status rewriteInPlace(UniqueFd fd, const struct stat& info, std::string_view bytes) {
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  if (S_ISREG(info.st_mode) && ::ftruncate(fd.get(), 0) != 0) return lastOsFailure();
  if (auto written = writeAll(fd.get(), bytes); !written) return written;
  if (S_ISREG(info.st_mode)) {
    if (auto synced = syncToDevice(fd.get()); !synced) return synced;
  }
  return fd.close();
}

Status createInPlace(const std::string& target, std::string_view bytes) {
  auto created = openFile(target, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0666);
  if (!created) return Error{created.error()};
  UniqueFd fd = std::move(created).value();
  if (auto written = writeAll(fd.get(), bytes); !written) return written;
  if (auto synced = syncToDevice(fd.get()); !synced) return synced;
  return fd.close();
}

// Makes the renamed file durable: the folder's entry is flushed too. Best effort; the data is already safe.
void syncFolderOf(const std::string& target) {
  if (auto folder = openFile(parentOf(target), O_RDONLY | O_DIRECTORY)) (void)syncToDevice(folder.value().get());
}

Status fillAndReplace(TemporaryFile& temporary, const std::string& target, std::string_view bytes) {
  if (auto written = writeAll(temporary.fd.get(), bytes); !written) return written;
  if (auto synced = syncToDevice(temporary.fd.get()); !synced) return synced;
  if (auto closed = temporary.fd.close(); !closed) return closed;
  if (::rename(temporary.path.c_str(), target.c_str()) != 0) return lastOsFailure();
  return success();
}

}  // namespace

Status saveFileContents(std::string_view path, std::string_view bytes) {
  auto checked = systemPath(path);
  if (!checked) return Error{checked.error()};
  const std::string target = finalTarget(checked.value());

  // Opening for writing without truncating is the permission check: a read-only file, a folder or a busy
  // executable is refused here, before anything changes. O_NONBLOCK keeps a FIFO from hanging the worker.
  Opened probe = openChecked(target, O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (!probe.fd.valid() && probe.error != ENOENT) return osFailure(probe.error);
  const bool exists = probe.fd.valid();
  struct stat info {};
  if (exists && ::fstat(probe.fd.get(), &info) != 0) return lastOsFailure();

  // Other hard links would keep the old content, and devices and pipes cannot be replaced by a file.
  if (exists && (!S_ISREG(info.st_mode) || info.st_nlink > 1)) {
    return rewriteInPlace(std::move(probe.fd), info, bytes);
  }

  auto temporary = createTemporaryBeside(target);
  if (!temporary) {
    if (exists) return rewriteInPlace(std::move(probe.fd), info, bytes);
    return createInPlace(target, bytes);
  }
  TemporaryFile& replacement = temporary.value();

  if (exists) {
    const bool sameOwner = info.st_uid == ::geteuid() && info.st_gid == ::getegid();
    const bool ownerKept = sameOwner || ::fchown(replacement.fd.get(), info.st_uid, info.st_gid) == 0;
    if (!ownerKept || ::fchmod(replacement.fd.get(), info.st_mode & 07777) != 0) {
      // Replacing the file would change who owns it or who may use it; keep the file itself instead.
      ::unlink(replacement.path.c_str());
      return rewriteInPlace(std::move(probe.fd), info, bytes);
    }
  }

  if (auto replaced = fillAndReplace(replacement, target, bytes); !replaced) {
    ::unlink(replacement.path.c_str());
    return replaced;
  }
  syncFolderOf(target);
  return success();
}

}  // namespace vellux::fs
