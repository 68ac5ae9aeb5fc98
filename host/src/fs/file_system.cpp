#include "fs/file_system.h"

#include "fs/os_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vellux::fs {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    (void)close();
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() { (void)close(); }

int UniqueFd::release() { return std::exchange(fd_, -1); }

Status UniqueFd::close() {
  if (fd_ < 0) return success();
  // Linux releases the descriptor even when close reports a failure, so it is never retried.
  const int result = ::close(std::exchange(fd_, -1));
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

Result<std::string> readToEnd(int fd) {
  // Read straight into the string, sized from the file's length when it has one; grow as needed for
  // files that change meanwhile and for pipes.
  struct stat info {};
  size_t capacity = 65536;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    capacity = static_cast<size_t>(info.st_size) + 1;
  }
  std::string content(capacity, '\0');
  size_t filled = 0;
  for (;;) {
    if (filled == content.size()) content.resize(content.size() * 2);
    const ssize_t count = ::read(fd, content.data() + filled, content.size() - filled);
    if (count < 0) {
      if (errno == EINTR) continue;
      return lastOsFailure();
    }
    if (count == 0) break;
    filled += static_cast<size_t>(count);
  }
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
    if (written == 0) return failure(kWriteMadeNoProgress);
    bytes.remove_prefix(static_cast<size_t>(written));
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

}  // namespace vellux::fs
