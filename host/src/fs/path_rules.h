#pragma once
// Pure rules for paths the page sends: absolute or not, the file name, joining a folder and a name,
// and whether two paths name the same entry. Two flavours: the native POSIX one the commands use, and
// the Windows one (drive letters, shares, extended-length prefixes, back-slashes) kept for portability.

#include <string>
#include <string_view>

namespace vellux::fs {

enum class PathFlavour { Posix, Windows };

inline constexpr PathFlavour kNativeFlavour = PathFlavour::Posix;

bool isPathSeparator(char c, PathFlavour flavour);

// POSIX: begins with "/". Windows: a drive letter, a colon and a separator (C:\docs), a share
// (\\server\share\docs) or an extended-length or device prefix (\\?\C:\docs, \\.\pipe). "C:docs" and
// "\docs" are not absolute.
bool isAbsolutePath(std::string_view path, PathFlavour flavour = kNativeFlavour);

// The last component, ignoring trailing separators and "." components; empty when the path ends in
// ".." or has no name at all ("/", "C:\").
std::string fileNameOf(std::string_view path, PathFlavour flavour = kNativeFlavour);

// `name` appended to `folder` with one separator between them ("/" or "\" by flavour), unless the
// folder already ends in a separator or is empty.
std::string joinPath(std::string_view folder, std::string_view name, PathFlavour flavour = kNativeFlavour);

// `path` as an absolute POSIX path: a relative one is taken from `folder` (itself absolute), and "."
// components, repeated separators and a trailing separator are dropped, and ".." takes off the
// component before it, as the shell's `cd` and the page's own path rule do.
std::string absolutePosixPath(std::string_view path, std::string_view folder);

// True when both paths have the same components: separators repeated or mixed and "." components do
// not count, Windows drive letters match in either case, every other component must match exactly.
bool samePath(std::string_view a, std::string_view b, PathFlavour flavour = kNativeFlavour);

}  // namespace vellux::fs
