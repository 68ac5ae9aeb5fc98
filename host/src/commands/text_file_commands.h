#pragma once
// The document traffic: read a file, save it, report its modification time. These take any path the page
// gives and answer only operating-system failures (and the UTF-8 refusal on reading).

#include "bridge/command_table.h"
#include "fs/file_operations.h"

namespace vellux::commands {

bridge::Outcome readTextFile(const bridge::Arguments& args);
bridge::Outcome saveTextFile(const bridge::Arguments& args);
bridge::Outcome getFileMetadata(const bridge::Arguments& args);

// {"isDirectory": …, "modifiedMs": …}; a modification time before 1970 is null.
bridge::json fileMetadataRecord(const fs::EntryMetadata& metadata);

}  // namespace vellux::commands
