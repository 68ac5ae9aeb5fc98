#pragma once
// What the commands do to single entries on the disk, in terms that hold on every system: reading a
// file whole, an entry's metadata, creating and removing. Each takes the path as the page wrote it.

#include "common/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellux::fs {

// The whole content of the file at `path`. A pipe without a writer reads as empty instead of waiting.
Result<std::string> readWholeFile(std::string_view path);

// What get_file_metadata reports of an entry, links followed.
struct EntryMetadata {
  bool isDirectory = false;
  // Milliseconds since 1970; none for a time before 1970.
  std::optional<int64_t> modifiedMs;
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
