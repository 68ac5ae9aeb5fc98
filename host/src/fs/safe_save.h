#pragma once
// Saving a file so that a failure part-way (disk full, I/O error, the process killed) never leaves the
// user's file shortened or torn with nothing else to turn to.

#include "common/result.h"

#include <functional>
#include <string_view>

namespace vellux::fs {

// The steps of a rewrite in place.
enum class RewriteStep {
  CopyKept,   // the recovery copy is on the device; the file is untouched
  Reserving,  // the space for the new content is about to be reserved
  Writing,    // a piece of the new content has been written over the old
  Written,    // the whole new content is on the device; the copy is about to go
};

// Called at each step of a rewrite in place (Writing after every piece), so a test can stop the save
// there as a crash would. A non-zero error number makes the step fail as if the system had reported
// it, as a full disk would.
using RewriteCheckpoint = std::function<int(RewriteStep)>;

// Writes `bytes` as the whole new content of `path`, creating the file when it does not exist (its folder
// must exist). The bytes go to a temporary file in the same folder, which is flushed to the device and
// then renamed over the target, taking over the target's permission bits and owner. A symbolic link stays
// a link: what it points to is replaced. Temporary files that interrupted saves of the same document
// left behind are removed first (see removeStaleSaveTemporaries).
//
// Where the file must be rewritten in place instead (it has other hard links, no temporary file can be
// made in its folder, or its owner could not be kept), a complete recovery copy of the new content is
// flushed first (see keepRecoveryCopy), then the space for the new content is reserved, and only then is
// the old content overwritten; the copy goes once the file holds the new content. Without a copy, or
// without the space, the file is left unchanged and the answer says why; a failure part-way puts the
// old content back where it can, and otherwise names the copy. Devices and pipes are written through.
// A read-only file, a folder or a missing folder fails before anything on disk changes.
Status saveFileContents(std::string_view path, std::string_view bytes, const RewriteCheckpoint& checkpoint = {});

}  // namespace vellux::fs
