#pragma once
// The recovery copy: while a file is rewritten in place, the complete new content waits in a second
// file, flushed to the device first, so a crash part-way leaves the whole new text somewhere. It sits
// hidden beside the document (see recoveryCopyName) or, where no file can be made in the document's
// folder, in the shared recovery folder.

#include "common/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace vellux::fs {

// The shared recovery folder: "com.vellux.app/recovery" in $XDG_DATA_HOME, or in ~/.local/share when
// that is not set.
std::string sharedRecoveryFolder();

// Writes `bytes` as a recovery copy of the document at `target` (its links already followed): whole or
// not at all, flushed to the device. Beside the document when a file can be made there, else in the
// shared folder; never over a copy an earlier interrupted save left. The copy's path, or a sentence
// saying why no place took it.
Result<std::string> keepRecoveryCopy(const std::string& target, std::string_view bytes);

// Removes a copy keepRecoveryCopy made, once the document itself holds the content.
void discardRecoveryCopy(const std::string& copyPath);

// The newest recovery copy of the document at `path` (links followed), if an interrupted rewrite left one.
std::optional<std::string> existingRecoveryCopy(std::string_view path);

}  // namespace vellux::fs
