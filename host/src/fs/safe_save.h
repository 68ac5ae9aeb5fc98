#pragma once
// Saving a file so that a failure part-way (disk full, I/O error, the process killed) never leaves the
// user's file shortened or empty.

#include "common/result.h"

#include <string_view>

namespace vellux::fs {

// Writes `bytes` as the whole new content of `path`, creating the file when it does not exist (its folder
// must exist). The bytes go to a temporary file in the same folder, which is flushed to the device and
// then renamed over the target, taking over the target's permission bits and owner. A symbolic link stays
// a link: what it points to is replaced. Where no temporary file can be made in that folder, or the
// target has other hard links or is not a regular file, the file is rewritten in place instead.
// A read-only file, a folder or a missing folder fails before anything on disk changes.
Status saveFileContents(std::string_view path, std::string_view bytes);

}  // namespace vellux::fs
