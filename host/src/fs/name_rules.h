#pragma once
// Pure rules for the names of files and folders the file browser creates or renames. They hold on
// every platform, so a folder made here can be carried to Windows unchanged.

#include "common/result.h"

#include <optional>
#include <string_view>

namespace vellux::fs {

inline constexpr const char* kInvalidEntryName = "Enter a valid file or folder name without path separators.";
inline constexpr const char* kReservedName = "This name is reserved by the operating system.";
inline constexpr const char* kNameMustEndInMd = "The file name must end with .md.";

// The text after the last "."; none for a name without ".", a name whose only "." is its first
// character (".md") and "..". So "a.tar.MD" has "MD" and "notes." has the empty extension.
std::optional<std::string_view> extensionOf(std::string_view name);

// The extension is "md" in any letter case.
bool hasMarkdownExtension(std::string_view name);

// CON, PRN, AUX, NUL, COM1–COM9 and LPT1–LPT9, compared on the part before the first "." in any case.
bool isReservedDeviceName(std::string_view name);

// A name the file browser may give an entry: not blank, not ending in "." or " ", no control
// character and none of < > : " / \ | ? *, and not a reserved device name.
Status checkEntryName(std::string_view name);

// The name of a Markdown file the browser may rename or move to.
Status checkMarkdownName(std::string_view name);

}  // namespace vellux::fs
