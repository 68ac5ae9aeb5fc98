#pragma once
// The checks the file browser's commands make on the disk before they change anything, with the
// sentences the user sees when one fails.

#include "common/result.h"

#include <string_view>

namespace vellux::fs {

inline constexpr const char* kSelectMarkdownFile = "Select an absolute Markdown file path.";
inline constexpr const char* kOnlyRegularFiles = "Only regular Markdown files can be changed.";
inline constexpr const char* kSelectListingFolder =
    "Select an existing directory, including directories whose names end in .md.";
inline constexpr const char* kSelectAbsoluteFolder = "Select an absolute folder path.";
inline constexpr const char* kNotAFolder = "The selected path is not a folder.";
inline constexpr const char* kSelectDestinationFolder = "Select an existing destination folder.";
inline constexpr const char* kSelectParentFolder = "Select an existing parent folder.";

// An absolute path to an ".md" entry that is a regular file, not followed if it is a link.
Status checkMarkdownFile(std::string_view path);

// A folder to list: any path, relative ones included, naming a directory once links are followed.
Status checkListingFolder(std::string_view path);

// A folder to create a document in: absolute, readable, a directory.
Status checkCreationFolder(std::string_view path);

// An absolute path naming an existing directory; otherwise `message`.
Status checkExistingFolder(std::string_view path, const char* message);

}  // namespace vellux::fs
