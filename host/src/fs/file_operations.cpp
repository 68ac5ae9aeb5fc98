#include "fs/file_operations.h"

#include "fs/file_system.h"
#include "fs/os_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vellux::fs {

Result<std::string> readWholeFile(std::string_view path) {
  // O_NONBLOCK: a pipe without a writer reads as empty instead of holding the worker forever.
  auto opened = openFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!opened) return Error{opened.error()};
  return readToEnd(opened.value().get());
}

Result<EntryMetadata> entryMetadata(std::string_view path) {
  const auto info = entryInfo(path, Links::Follow);
  if (!info) return Error{info.error()};
  const struct timespec& modified = info.value().st_mtim;
  EntryMetadata metadata;
  metadata.isDirectory = S_ISDIR(info.value().st_mode);
  if (modified.tv_sec >= 0)
    metadata.modifiedMs = static_cast<int64_t>(modified.tv_sec) * 1000 + modified.tv_nsec / 1000000;
  return success(metadata);
}

Result<NewFile> createNewFile(std::string_view path) {
  auto checked = systemPath(path);
  if (!checked) return Error{checked.error()};
  Opened created = openChecked(checked.value(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
  if (!created.fd.valid()) {
    if (created.error == EEXIST) return success(NewFile::NameTaken);
    return osFailure(created.error);
  }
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
