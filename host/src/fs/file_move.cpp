#include "fs/file_move.h"

#include "fs/entry_checks.h"
#include "fs/file_system.h"
#include "fs/os_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vellux::fs {
namespace {

Status copyContent(int from, int to) {
  char buffer[kCopyBufferSize];
  for (;;) {
    const ssize_t count = ::read(from, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return lastOsFailure();
    }
    if (count == 0) return success();
    if (auto written = writeAll(to, std::string_view(buffer, static_cast<size_t>(count))); !written) {
      return written;
    }
  }
}

Status stampAndFlush(int destination, const struct stat& source) {
  // Only the modification time travels: the access time is left as the copy made it.
  const struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
  if (::futimens(destination, times) != 0) return lastOsFailure();
  if (::fchmod(destination, source.st_mode & 07777) != 0) return lastOsFailure();
  return syncToDevice(destination);
}

Status finishMove(UniqueFd from, UniqueFd to, const struct stat& source, const std::string& sourcePath) {
  if (auto copied = copyContent(from.get(), to.get()); !copied) return copied;
  if (auto stamped = stampAndFlush(to.get(), source); !stamped) return stamped;
  if (auto closed = to.close(); !closed) return closed;
  (void)from.close();
  if (::unlink(sourcePath.c_str()) != 0) return lastOsFailure();
  return success();
}

// Removes the incomplete destination; a read-only copy is made writable first so the removal works on
// systems where that matters.
Status removeIncomplete(const std::string& destination, const Error& first) {
  struct stat info {};
  if (::lstat(destination.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
    (void)::chmod(destination.c_str(), (info.st_mode & 07777) | S_IWUSR);
  }
  if (::unlink(destination.c_str()) != 0) {
    const std::string second = osErrorMessage(errno);
    return failure(first.message + "; could not remove incomplete destination " + destination + ": " + second);
  }
  return first;
}

}  // namespace

Status moveByCopy(const std::string& source, const std::string& destination) {
  auto checkedSource = systemPath(source);
  if (!checkedSource) return Error{checkedSource.error()};
  auto checkedDestination = systemPath(destination);
  if (!checkedDestination) return Error{checkedDestination.error()};

  // O_NOFOLLOW and O_NONBLOCK: an entry swapped for a link or a pipe since it was checked is refused
  // rather than followed or waited on.
  auto opened = openFile(source, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (!opened) return Error{opened.error()};
  UniqueFd from = std::move(opened).value();
  struct stat info {};
  if (::fstat(from.get(), &info) != 0) return lastOsFailure();
  if (!S_ISREG(info.st_mode)) return failure(kOnlyRegularFiles);

  // Exclusive: an existing entry of that name, or one created meanwhile, is never overwritten.
  auto created = openFile(destination, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600);
  if (!created) return Error{created.error()};

  auto moved = finishMove(std::move(from), std::move(created).value(), info, source);
  if (!moved) return removeIncomplete(destination, Error{moved.error()});
  return success();
}

}  // namespace vellux::fs
