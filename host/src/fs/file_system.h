#pragma once
// Thin, owning wrappers over the POSIX calls, for the code inside fs/ only: the commands reach the disk
// through fs/'s other headers, which show no POSIX type, so another system's backend changes only fs/.
// Every call takes the path as the page wrote it and refuses one holding a NUL byte, which the system
// would silently cut short.

#include "common/result.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vellux::fs {

inline constexpr const char* kUnexpectedNul = "file name contained an unexpected NUL byte";
inline constexpr const char* kWriteMadeNoProgress = "failed to write whole buffer";

// Owns one file descriptor and closes it when it goes out of scope.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  // Closes now and reports a failure of the close itself (data that could not be written back).
  Status close();

 private:
  int fd_ = -1;
};

// The path as the system calls take it, or the NUL refusal.
Result<std::string> systemPath(std::string_view path);

enum class Links { Follow, DoNotFollow };

// stat or lstat of the path.
Result<struct stat> entryInfo(std::string_view path, Links links);

// open(2) of a path already checked by systemPath, with O_CLOEXEC added; on failure `error` holds errno.
struct [[nodiscard]] Opened {
  UniqueFd fd;
  int error = 0;
};
Opened openChecked(const std::string& path, int flags, mode_t mode = 0666);

// open(2) with O_CLOEXEC added; `mode` only matters with O_CREAT.
Result<UniqueFd> openFile(std::string_view path, int flags, mode_t mode = 0666);

// The whole content of what `fd` reads, to its end, or its first `limit` bytes when it has more.
Result<std::string> readToEnd(int fd, uint64_t limit = UINT64_MAX);

// Writes every byte, retrying interrupted and partial writes; a write that makes no progress fails
// with "failed to write whole buffer".
Status writeAll(int fd, std::string_view bytes);

// Writes every byte at `offset`, as writeAll does, without moving the descriptor's position.
Status writeAllAt(int fd, std::string_view bytes, off_t offset);

// Flushes the file's data and metadata to the device.
Status syncToDevice(int fd);

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string parentOf(const std::string& path);

// The part after the last "/" ("a.md" of "/notes/a.md").
std::string nameOf(const std::string& path);

// Follows symbolic links at the end of `path` one hop at a time, so a link to a file that does not
// exist yet still names where the content belongs. A loop is left for the open to report.
std::string followLinks(const std::string& path);

// Flushes a folder's entries to the device, so a rename or removal in it lasts. Best effort.
void syncFolder(const std::string& folder);

}  // namespace vellux::fs
