#pragma once
// UTF-8 text as the page exchanges it: validation, code points, lossy repair and the full lower-case
// mapping used to sort names.

#include <string>
#include <string_view>
#include <vector>

namespace vellux::fs {

// The refusal of a file whose content is not UTF-8 text.
inline constexpr const char* kInvalidUtf8 = "stream did not contain valid UTF-8";

// True for well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// The code points of `text`; each ill-formed byte sequence becomes U+FFFD.
std::vector<char32_t> codePoints(std::string_view text);

// `text` with each ill-formed byte sequence replaced by U+FFFD: for text that is only read, never for
// a name something is looked up by.
std::string toValidUtf8(std::string_view text);

// The refusal of a path the page cannot be given: the page speaks JSON text, so a name that is not
// UTF-8 could only reach it as another name. E.g. `Cannot use "/home/ana/caf�.md": its name is not
// valid UTF-8.`, the stray bytes shown as U+FFFD.
std::string notUtf8PathMessage(std::string_view path);

// Unicode's full lower-case mapping, independent of the user's locale (so "ẞ" becomes "ß" and
// "İ" becomes "i̇"). Ill-formed input is repaired first.
std::string fullLowerCase(std::string_view text);

// True for the characters with Unicode's White_Space property.
bool isUnicodeWhiteSpace(char32_t c);

}  // namespace vellux::fs
