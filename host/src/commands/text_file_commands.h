#pragma once
// The document traffic: read a file, save it, report its modification time. These take any path the page
// gives and answer only operating-system failures (and the UTF-8 refusal on reading).

#include "bridge/command_table.h"
#include "fs/file_operations.h"

#include <cstdint>

namespace vellux::commands {

// The largest file read_text_file opens. The editor holds a document many times over (a 10 MB file
// opens in about 12 s, a 20 MB one takes over a minute and some 4 GB in the page), so larger files are
// refused before they can make the window unusable.
inline constexpr uint64_t kLargestOpenedFile = uint64_t{16} << 20;

// read_text_file: the whole content of a regular file of at most kLargestOpenedFile bytes, refused when
// it is not UTF-8 text.
bridge::Outcome readTextFile(const bridge::Arguments& args);
// save_text_file: the content written safely as the file's whole new content; null.
bridge::Outcome saveTextFile(const bridge::Arguments& args);
// get_file_metadata: fileMetadataRecord of the entry, links followed.
bridge::Outcome getFileMetadata(const bridge::Arguments& args);

// {"isDirectory": …, "modifiedMs": …}; a modification time before 1970 is null. "recoveryPath" follows
// only when an interrupted in-place save left a recovery copy of the file.
bridge::json fileMetadataRecord(const fs::EntryMetadata& metadata);

}  // namespace vellux::commands
