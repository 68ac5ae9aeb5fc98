#pragma once
// Listing a folder's entries with their kinds, without following links.

#include "common/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace vellux::fs {

// What an entry is. A link is Other whatever it points to; so are pipes, sockets and devices.
enum class EntryKind { Directory, RegularFile, Other };

// One entry of a folder: its name as the bytes the system keeps, and its kind.
struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;
};

// The entries of the folder at `path`, "." and ".." left out, in the order the system gives them. An
// entry that disappears while the folder is read is left out too.
Result<std::vector<FolderEntry>> listFolder(std::string_view path);

}  // namespace vellux::fs
