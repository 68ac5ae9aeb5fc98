#pragma once
// The names of the files a save keeps beside a document: its temporary files and the recovery copy of
// an in-place rewrite. Each name says which document it belongs to and stays within the 255 bytes a
// file name may have.

#include <string>
#include <string_view>

namespace vellux::fs {

// The start of every temporary file of a save of `documentName`: ".NAME.vellux-save-". A long name is
// cut at a character boundary.
std::string temporaryPrefix(std::string_view documentName);

// Whether `entryName` is a temporary file of a save of `documentName` (the prefix, eight lower-case
// letters or digits, ".tmp"), or one that an older vellux made without naming the document
// (".vellux-save-XXXXXXXX.tmp").
bool isTemporaryOf(std::string_view entryName, std::string_view documentName);

// The hidden recovery copy beside the document: ".NAME.vellux-recovery"; a name too long for that is
// cut and told apart from its neighbours by a hash of the whole name.
std::string recoveryCopyName(std::string_view documentName);

// The recovery copy's name in the shared recovery folder, where copies of documents from many folders
// meet: "HASH-NAME.vellux-recovery", the hash taken of the document's full path; a further copy of the
// same document has its number before the suffix ("HASH-NAME.2.vellux-recovery").
std::string sharedRecoveryCopyName(std::string_view fullPath, std::string_view documentName, int number = 1);

}  // namespace vellux::fs
