/*
 * Wraps the POSIX calls so that failures come back as values and each descriptor has one owner.
 * entryInfo and openFile run systemPath before making a C string of the path; openChecked,
 * followLinks and syncFolder do not test for NUL themselves. openChecked hands back the raw errno,
 * which lets createNewFile tell EEXIST from other failures. The read and write loops borrow their
 * descriptor and leave it open.
 */
#include "fs/file_system.h"

#include "fs/os_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace vellux::fs {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test a self-move would close the descriptor and lose it.
  if (this != &other) {
    (void)close();
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() { (void)close(); }

// Leaves -1 behind, so the destructor does nothing and closing becomes the caller's duty.
int UniqueFd::release() { return std::exchange(fd_, -1); }

// Closing twice is harmless: the field is set to -1 before the result is known, so a number the
// system may since have given to another file is not closed again.
Status UniqueFd::close() {
  if (fd_ < 0) return success();
  // Linux releases the descriptor even when close reports a failure, so it is never retried.
  const int result = ::close(std::exchange(fd_, -1));
  // An interrupted close counts as success, since the descriptor is already gone.
  if (result != 0 && errno != EINTR) return lastOsFailure();
  return success();
}

Result<std::string> systemPath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return failure(kUnexpectedNul);
  return success(std::string(path));
}

Result<struct stat> entryInfo(std::string_view path, Links links) {
  auto checked = systemPath(path);
  if (!checked) return Error{checked.error()};
  struct stat info {};
  const int result =
      links == Links::Follow ? ::stat(checked.value().c_str(), &info) : ::lstat(checked.value().c_str(), &info);
  if (result != 0) return lastOsFailure();
  return success(info);
}

Opened openChecked(const std::string& path, int flags, mode_t mode) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  // errno is stored at once, before a later call can overwrite it.
  if (fd < 0) return Opened{UniqueFd(), errno};
  return Opened{UniqueFd(fd), 0};
}

Result<UniqueFd> openFile(std::string_view path, int flags, mode_t mode) {
  auto checked = systemPath(path);
  if (!checked) return Error{checked.error()};
  Opened opened = openChecked(checked.value(), flags, mode);
  if (!opened.fd.valid()) return osFailure(opened.error);
  return success(std::move(opened.fd));
}

Result<std::string> readToEnd(int fd, uint64_t limit) {
  // Read straight into the string, sized from the file's length when it has one; grow as needed for
  // files that change meanwhile and for pipes, up to the limit.
  struct stat info {};
  uint64_t capacity = 65536;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    // The spare byte lets the end be seen without growing: a 100-byte file gets 101 bytes, the
    // first read can fill 100, and the next has room to return 0.
    capacity = static_cast<uint64_t>(info.st_size) + 1;
  }
  std::string content(static_cast<size_t>(std::min(capacity, limit)), '\0');
  size_t filled = 0;
  while (filled < limit) {
    // Since filled < limit here, doubling capped at the limit adds at least one byte, and read is
    // not called with a zero length, which would look like the end.
    if (filled == content.size()) content.resize(static_cast<size_t>(std::min<uint64_t>(content.size() * 2, limit)));
    const ssize_t count = ::read(fd, content.data() + filled, content.size() - filled);
    if (count < 0) {
      if (errno == EINTR) continue;
      return lastOsFailure();
    }
    if (count == 0) break;
    filled += static_cast<size_t>(count);
  }
  // Cuts off the zero bytes that no read filled.
  content.resize(filled);
  return success(std::move(content));
}

Status writeAll(int fd, std::string_view bytes) {
  // Linux writes at most about 2 GiB per call; larger contents go in slices.
  constexpr size_t kLargestWrite = size_t{1} << 30;
  while (!bytes.empty()) {
    const size_t slice = bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite;
    const ssize_t written = ::write(fd, bytes.data(), slice);
    if (written < 0) {
      if (errno == EINTR) continue;
      return lastOsFailure();
    }
    // Trying again after zero bytes could loop forever.
    if (written == 0) return failure(kWriteMadeNoProgress);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return success();
}

Status writeAllAt(int fd, std::string_view bytes, off_t offset) {
  constexpr size_t kLargestWrite = size_t{1} << 30;
  while (!bytes.empty()) {
    const size_t slice = bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite;
    const ssize_t written = ::pwrite(fd, bytes.data(), slice, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return lastOsFailure();
    }
    if (written == 0) return failure(kWriteMadeNoProgress);
    bytes.remove_prefix(static_cast<size_t>(written));
    // The offset moves with the remaining bytes: if 100 of 300 bytes go out at offset 50, the next
    // call writes 200 at 150.
    offset += written;
  }
  return success();
}

Status syncToDevice(int fd) {
  if (::fsync(fd) != 0) return lastOsFailure();
  return success();
}

std::string parentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A path ending in "/" has an empty name, and a path without one is returned whole.
std::string nameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string followLinks(const std::string& path) {
  std::string current = path;
  // The bound ends a loop such as a link pointing to itself; the path reached by then is returned.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    // A missing target also stops the walk here, which is how a dangling link yields the path it
    // points to.
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    // readlink cuts a long target short without an error, so a full buffer means the link changed
    // or its size was unknown. The walk then stops at the link instead of using half a path.
    if (length < 0 || static_cast<size_t>(length) >= buffer.size()) return current;
    std::string target(buffer.data(), static_cast<size_t>(length));
    if (!target.empty() && target.front() == '/') {
      current = std::move(target);
    } else {
      // A relative target starts from the link's own folder: "/notes/a.md" pointing to "../b.md"
      // gives "/notes/../b.md", with the ".." left for the system to resolve.
      current = parentOf(current);
      current += '/';
      current += target;
    }
  }
  return current;
}

void syncFolder(const std::string& folder) {
  // Read access is enough to flush a folder; a failure to open or flush it is ignored.
  Opened opened = openChecked(folder, O_RDONLY | O_DIRECTORY);
  if (opened.fd.valid()) (void)::fsync(opened.fd.get());
}

}  // namespace vellux::fs
