/*
 * Tests a path with stat or lstat and answers with success or the sentence to show. The checks
 * differ in whether they demand an absolute path, follow links, and pass on the system's own error
 * or replace it with a fixed sentence.
 */
#include "fs/entry_checks.h"

#include "fs/file_system.h"
#include "fs/name_rules.h"
#include "fs/path_rules.h"

namespace vellux::fs {
namespace {

bool isExistingDirectory(std::string_view path) {
  // A failed stat counts as "not a directory", so callers give their own sentence for a missing
  // folder too.
  const auto info = entryInfo(path, Links::Follow);
  return info.ok() && S_ISDIR(info.value().st_mode);
}

}  // namespace

Status checkMarkdownFile(std::string_view path) {
  if (!isAbsolutePath(path) || !hasMarkdownExtension(fileNameOf(path))) return failure(kSelectMarkdownFile);
  // Without following, a link to a regular file shows up as a link and fails the S_ISREG test
  // below.
  const auto info = entryInfo(path, Links::DoNotFollow);
  if (!info) return Error{info.error()};
  // Links, folders, and also pipes, sockets and devices: none of them is a document to move or delete.
  if (!S_ISREG(info.value().st_mode)) return failure(kOnlyRegularFiles);
  return success();
}

Status checkListingFolder(std::string_view path) {
  if (!isExistingDirectory(path)) return failure(kSelectListingFolder);
  return success();
}

Status checkCreationFolder(std::string_view path) {
  if (!isAbsolutePath(path)) return failure(kSelectAbsoluteFolder);
  const auto info = entryInfo(path, Links::Follow);
  if (!info) return Error{info.error()};
  if (!S_ISDIR(info.value().st_mode)) return failure(kNotAFolder);
  return success();
}

Status checkExistingFolder(std::string_view path, const char* message) {
  if (!isAbsolutePath(path) || !isExistingDirectory(path)) return failure(message);
  return success();
}

}  // namespace vellux::fs
