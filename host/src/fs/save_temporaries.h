#pragma once
// The temporary files a save writes before it renames them into place, and the clean-up of those an
// interrupted save left behind. For the code inside fs/ only.

#include "common/result.h"
#include "fs/file_system.h"

#include <ctime>
#include <string>
#include <string_view>

namespace vellux::fs {

// A temporary file open for writing. The save holds a lock on it until it is closed, which tells the
// clean-up that a running save still owns it.
struct SaveTemporary {
  std::string path;
  UniqueFd fd;
};

// A new, empty hidden file in `folder` named for `documentName` (see temporaryPrefix), made with
// `mode` less the umask.
Result<SaveTemporary> createSaveTemporary(const std::string& folder, std::string_view documentName, mode_t mode);

// How old a temporary file must be before it counts as left behind: a running save writes to its file
// and so keeps it younger, besides holding its lock.
inline constexpr time_t kStaleAfterSeconds = 60;

// Removes the temporary files of saves of `documentName` in `folder` that no save is running for: a
// regular file whose name is one of ours (isTemporaryOf), last written more than kStaleAfterSeconds
// before `now` and not locked by a running save. Anything else is left alone; failures are ignored.
void removeStaleSaveTemporaries(const std::string& folder, std::string_view documentName, time_t now);

}  // namespace vellux::fs
