#pragma once
// Moving a document by copying it: never a rename, so a move within a folder, across folders and across
// devices all behave alike, and the destination is never an existing entry.

#include "common/result.h"

#include <cstddef>
#include <string>

namespace vellux::fs {

inline constexpr size_t kCopyBufferSize = 8192;

// Creates `destination` exclusively, copies the source's bytes, gives it the source's modification time
// and permission bits, flushes it to the device, then deletes `source`. When anything after the
// creation fails, the incomplete destination is removed and the source stays as it was; when that
// removal fails too, the answer names both failures.
Status moveByCopy(const std::string& source, const std::string& destination);

}  // namespace vellux::fs
