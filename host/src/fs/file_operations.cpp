/*
 * Carries out single-entry operations on top of the descriptor and path helpers of file_system.
 * Reading is guarded in three stages: the entry is checked by name, checked again through the open
 * descriptor, and measured once more after the read, so a change in between is noticed. Creating
 * and removing go straight to one system call after the NUL check, and its errno becomes the
 * answer.
 */
#include "fs/file_operations.h"

#include "fs/file_system.h"
#include "fs/os_error.h"
#include "fs/recovery_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vellux::fs {

namespace {

// Refuses what is not a regular file of at most `limit` bytes.
Status checkReadable(const struct stat& info, uint64_t limit) {
  if (S_ISDIR(info.st_mode)) return osFailure(EISDIR);
  if (!S_ISREG(info.st_mode)) return failure(kNotARegularFile);
  // Only sizes above the limit fail; a file exactly at the limit passes.
  if (static_cast<uint64_t>(info.st_size) > limit)
    return failure(fileTooLargeMessage(static_cast<uint64_t>(info.st_size), limit));
  return success();
}

// "62,914,560": thousands set apart so a size in bytes reads at a glance.
std::string groupedDigits(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: "1234567" gets one at i = 1
    // (six left) and i = 4 (three left), giving "1,234,567". The i > 0 test keeps "123456" from
    // starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string mebibytes(uint64_t bytes) {
  char text[32] = {};
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// A limit as it was chosen: whole mebibytes, or else bytes.
std::string limitText(uint64_t limit) {
  constexpr uint64_t kMebibyte = uint64_t{1} << 20;
  // 16777216 gives "16 MiB", while 1572864, one and a half mebibytes, gives "1,572,864 bytes".
  // Limits below one mebibyte, zero included, are also put in bytes.
  if (limit >= kMebibyte && limit % kMebibyte == 0) return std::to_string(limit / kMebibyte) + " MiB";
  return groupedDigits(limit) + " bytes";
}

}  // namespace

std::string fileTooLargeMessage(std::optional<uint64_t> size, uint64_t limit) {
  if (!size) {
    return "This file is too large to open: it grew past the largest size vellux opens, " + limitText(limit) +
           ", while it was read.";
  }
  return "This file is too large to open: it is " + groupedDigits(*size) + " bytes (" + mebibytes(*size) +
         "), and the largest file vellux opens is " + limitText(limit) + ".";
}

Result<std::string> readRegularFile(std::string_view path, uint64_t limit) {
  // Looked at before it is opened: opening a device may do something, or wait.
  const auto info = entryInfo(path, Links::Follow);
  if (!info) return Error{info.error()};
  if (auto readable = checkReadable(info.value(), limit); !readable) return Error{readable.error()};

  // O_NONBLOCK: should the name have become a pipe meanwhile, the open does not wait for a writer.
  auto opened = openFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!opened) return Error{opened.error()};
  const int fd = opened.value().get();
  struct stat openedInfo {};
  // The name may lead to another entry by now; fstat describes the very file that will be read, so
  // the same check is made on it.
  if (::fstat(fd, &openedInfo) != 0) return lastOsFailure();
  if (auto readable = checkReadable(openedInfo, limit); !readable) return Error{readable.error()};

  // Asking for one byte past the limit tells a file that just fits from one that grew: the first
  // yields `limit` bytes, the second limit + 1 and is refused. `limit` must stay below UINT64_MAX,
  // or the sum wraps to 0.
  auto content = readToEnd(fd, limit + 1);
  if (!content) return Error{content.error()};
  if (content.value().size() > limit) return failure(fileTooLargeMessage(std::nullopt, limit));
  return content;
}

Result<EntryMetadata> entryMetadata(std::string_view path) {
  const auto info = entryInfo(path, Links::Follow);
  if (!info) return Error{info.error()};
  const struct timespec& modified = info.value().st_mtim;
  EntryMetadata metadata;
  metadata.isDirectory = S_ISDIR(info.value().st_mode);
  if (modified.tv_sec >= 0)
    metadata.modifiedMs = static_cast<int64_t>(modified.tv_sec) * 1000 + modified.tv_nsec / 1000000;
  // Recovery copies are looked up for regular files only; for other entries the field stays empty.
  if (S_ISREG(info.value().st_mode)) metadata.recoveryPath = existingRecoveryCopy(path);
  return success(metadata);
}

Result<NewFile> createNewFile(std::string_view path) {
  auto checked = systemPath(path);
  if (!checked) return Error{checked.error()};
  // O_EXCL makes the kernel test and create in one step, and even a dangling link counts as taken.
  // The process's umask narrows the 0666.
  Opened created = openChecked(checked.value(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
  if (!created.fd.valid()) {
    if (created.error == EEXIST) return success(NewFile::NameTaken);
    return osFailure(created.error);
  }
  // Closed by hand because the destructor would drop a failure of the close.
  if (auto closed = created.fd.close(); !closed) return Error{closed.error()};
  return success(NewFile::Created);
}

Status removeFile(std::string_view path) {
  auto checked = systemPath(path);
  if (!checked) return Error{checked.error()};
  if (::unlink(checked.value().c_str()) != 0) return lastOsFailure();
  return success();
}

Status createFolder(std::string_view path) {
  auto checked = systemPath(path);
  if (!checked) return Error{checked.error()};
  if (::mkdir(checked.value().c_str(), 0777) != 0) return lastOsFailure();
  return success();
}

bool entryExists(std::string_view path) { return entryInfo(path, Links::DoNotFollow).ok(); }

}  // namespace vellux::fs
