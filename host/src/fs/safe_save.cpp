#include "fs/safe_save.h"

#include "fs/file_system.h"
#include "fs/os_error.h"
#include "fs/recovery_copy.h"
#include "fs/save_temporaries.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <string>

namespace vellux::fs {
namespace {

// The in-place rewrite writes in pieces of this size, so a test can stop it between two.
constexpr size_t kRewritePiece = size_t{1} << 20;

int reached(const RewriteCheckpoint& checkpoint, RewriteStep step) { return checkpoint ? checkpoint(step) : 0; }

std::string noCopyMessage(const std::string& reason) {
  return "The file was not changed: it can only be saved by rewriting it in place, and no copy of the new "
         "content could be kept first (" +
         reason + ").";
}

std::string stoppedPartWayMessage(const std::string& reason, const std::string& copyPath) {
  return "Saving stopped part-way (" + reason +
         "), so the file may be incomplete; its complete new content is kept in " + copyPath + ".";
}

// Devices and pipes: nothing to replace and nothing to truncate, the bytes are written through.
Status writeThrough(UniqueFd fd, std::string_view bytes) {
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  if (auto written = writeAll(fd.get(), bytes); !written) return written;
  return fd.close();
}

// The old content, to put back if the rewrite fails part-way; none when it cannot be read.
std::optional<std::string> oldContentOf(const std::string& target) {
  Opened opened = openChecked(target, O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (!opened.fd.valid()) return std::nullopt;
  auto content = readToEnd(opened.fd.get());
  if (!content) return std::nullopt;
  return std::move(content).value();
}

// Reserves the blocks for `newSize` bytes so the rewrite cannot run out of space part-way; an error
// number when it cannot. Where the file system reserves nothing, the file is grown to the new size.
int reserveSpace(int fd, off_t newSize, off_t oldSize) {
  if (newSize == 0) return 0;
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  if (newSize <= oldSize) return 0;
  return ::posix_fallocate(fd, oldSize, newSize - oldSize);
}

// Writes `bytes` over the file from its start, cuts it to their length and flushes it.
Status overwrite(int fd, std::string_view bytes, const RewriteCheckpoint& checkpoint) {
  for (size_t offset = 0; offset < bytes.size(); offset += kRewritePiece) {
    if (auto written = writeAllAt(fd, bytes.substr(offset, kRewritePiece), static_cast<off_t>(offset)); !written)
      return written;
    if (const int failed = reached(checkpoint, RewriteStep::Writing)) return osFailure(failed);
  }
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return lastOsFailure();
  return syncToDevice(fd);
}

// A regular file that must keep its identity: the recovery copy first, then the space, then the bytes.
Status rewriteKeepingCopy(UniqueFd fd, const struct stat& info, const std::string& target, std::string_view bytes,
                          const RewriteCheckpoint& checkpoint) {
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

  auto copy = keepRecoveryCopy(target, bytes);
  if (!copy) return failure(noCopyMessage(copy.error()));
  const std::string& copyPath = copy.value();
  if (const int failed = reached(checkpoint, RewriteStep::CopyKept)) {
    discardRecoveryCopy(copyPath);
    return osFailure(failed);
  }

  const off_t oldSize = info.st_size;
  int failed = reached(checkpoint, RewriteStep::Reserving);
  if (failed == 0) failed = reserveSpace(fd.get(), static_cast<off_t>(bytes.size()), oldSize);
  if (failed != 0) {
    // Whatever was reserved or grown goes again; the old content was not touched.
    (void)::ftruncate(fd.get(), oldSize);
    discardRecoveryCopy(copyPath);
    return osFailure(failed);
  }

  const std::optional<std::string> oldContent = oldContentOf(target);
  Status rewritten = overwrite(fd.get(), bytes, checkpoint);
  if (rewritten) {
    if (const int stopped = reached(checkpoint, RewriteStep::Written)) rewritten = osFailure(stopped);
  }
  if (rewritten) rewritten = fd.close();
  if (rewritten) {
    discardRecoveryCopy(copyPath);
    return success();
  }
  if (fd.valid() && oldContent && overwrite(fd.get(), *oldContent, {})) {
    discardRecoveryCopy(copyPath);
    return rewritten;
  }
  return failure(stoppedPartWayMessage(rewritten.error(), copyPath));
}

// A new file where no temporary file could be made: nothing old to lose, and nothing half-written stays.
Status createInPlace(const std::string& target, std::string_view bytes) {
  auto created = openFile(target, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
  if (!created) return Error{created.error()};
  UniqueFd fd = std::move(created).value();
  Status written = writeAll(fd.get(), bytes);
  if (written) written = syncToDevice(fd.get());
  if (written) written = fd.close();
  if (!written) ::unlink(target.c_str());
  return written;
}

Status fillAndReplace(SaveTemporary& temporary, const std::string& target, std::string_view bytes) {
  if (auto written = writeAll(temporary.fd.get(), bytes); !written) return written;
  if (auto synced = syncToDevice(temporary.fd.get()); !synced) return synced;
  if (auto closed = temporary.fd.close(); !closed) return closed;
  if (::rename(temporary.path.c_str(), target.c_str()) != 0) return lastOsFailure();
  return success();
}

}  // namespace

Status saveFileContents(std::string_view path, std::string_view bytes, const RewriteCheckpoint& checkpoint) {
  auto checked = systemPath(path);
  if (!checked) return Error{checked.error()};
  const std::string target = followLinks(checked.value());

  // Opening for writing without truncating is the permission check: a read-only file, a folder or a busy
  // executable is refused here, before anything changes. O_NONBLOCK keeps a FIFO from hanging the worker.
  Opened probe = openChecked(target, O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (!probe.fd.valid() && probe.error != ENOENT) return osFailure(probe.error);
  const bool exists = probe.fd.valid();
  struct stat info {};
  if (exists && ::fstat(probe.fd.get(), &info) != 0) return lastOsFailure();
  if (exists && !S_ISREG(info.st_mode)) return writeThrough(std::move(probe.fd), bytes);

  const std::string folder = parentOf(target);
  const std::string name = nameOf(target);
  removeStaleSaveTemporaries(folder, name, std::time(nullptr));

  // Other hard links would keep the old content if the file were replaced.
  if (exists && info.st_nlink > 1) return rewriteKeepingCopy(std::move(probe.fd), info, target, bytes, checkpoint);

  auto temporary = createSaveTemporary(folder, name, 0666);
  if (!temporary) {
    if (exists) return rewriteKeepingCopy(std::move(probe.fd), info, target, bytes, checkpoint);
    return createInPlace(target, bytes);
  }
  SaveTemporary& replacement = temporary.value();

  if (exists) {
    const bool sameOwner = info.st_uid == ::geteuid() && info.st_gid == ::getegid();
    const bool ownerKept = sameOwner || ::fchown(replacement.fd.get(), info.st_uid, info.st_gid) == 0;
    if (!ownerKept || ::fchmod(replacement.fd.get(), info.st_mode & 07777) != 0) {
      // Replacing the file would change who owns it or who may use it; keep the file itself instead.
      ::unlink(replacement.path.c_str());
      replacement.fd = UniqueFd();
      return rewriteKeepingCopy(std::move(probe.fd), info, target, bytes, checkpoint);
    }
  }

  if (auto replaced = fillAndReplace(replacement, target, bytes); !replaced) {
    ::unlink(replacement.path.c_str());
    return replaced;
  }
  syncFolder(folder);
  return success();
}

}  // namespace vellux::fs
