#pragma once
// The document traffic: read a file, save it, report its modification time. These take any path the page
// gives and answer only operating-system failures (and the UTF-8 refusal on reading).

#include "bridge/command_table.h"
#include "fs/file_operations.h"

namespace vellux::commands {

// read_text_file: the file's whole content, refused when it is not UTF-8 text.
bridge::Outcome readTextFile(const bridge::Arguments& args);
// save_text_file: the content written safely as the file's whole new content; null.
bridge::Outcome saveTextFile(const bridge::Arguments& args);
// get_file_metadata: fileMetadataRecord of the entry, links followed.
bridge::Outcome getFileMetadata(const bridge::Arguments& args);

// {"isDirectory": …, "modifiedMs": …}; a modification time before 1970 is null.
bridge::json fileMetadataRecord(const fs::EntryMetadata& metadata);

}  // namespace vellux::commands
