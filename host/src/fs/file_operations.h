#pragma once
// What the commands do to single entries on the disk, in terms that hold on every system: reading a
// file whole, an entry's metadata, creating and removing. Each takes the path as the page wrote it.

#include "common/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellux::fs {

// The refusal of a path that names a device, a pipe or a socket rather than a file with an end.
inline constexpr const char* kNotARegularFile =
    "Only regular files can be opened; this path names a device, a pipe or a socket.";

// The refusal of a file larger than `limit` bytes: its size in bytes and MiB, or, for a file that grew
// past the limit while it was read, that it did, and the limit.
std::string fileTooLargeMessage(std::optional<uint64_t> size, uint64_t limit);

// The whole content of the regular file at `path` (links followed), refused before it is read when it is
// larger than `limit` bytes, and while it is read when it grows past it. A folder fails as the system
// reports it, devices, pipes and sockets with kNotARegularFile; neither is opened for reading.
Result<std::string> readRegularFile(std::string_view path, uint64_t limit);

// What get_file_metadata reports of an entry, links followed.
struct EntryMetadata {
  bool isDirectory = false;
  // Milliseconds since 1970; none for a time before 1970.
  std::optional<int64_t> modifiedMs;
  // The complete copy of the content an interrupted in-place save was writing, if one was left.
  std::optional<std::string> recoveryPath;
};

// The metadata of the entry at `path`, following links.
Result<EntryMetadata> entryMetadata(std::string_view path);

// Whether a new file was made, or the name was already taken by any kind of entry.
enum class NewFile { Created, NameTaken };

// Creates an empty file at `path` in one step with the test for an existing entry, so a concurrent
// creator is never overwritten. Failures other than a taken name are the system's.
Result<NewFile> createNewFile(std::string_view path);

// Removes the name `path`: a link is removed, never followed, and the file's own write permission does
// not matter (only the folder's).
Status removeFile(std::string_view path);

// Creates the folder `path`; its parent must exist.
Status createFolder(std::string_view path);

// Whether anything exists at `path`, a link counting as itself.
bool entryExists(std::string_view path);

}  // namespace vellux::fs
