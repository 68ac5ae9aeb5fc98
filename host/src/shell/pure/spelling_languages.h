#pragma once
// The languages the editor's spelling is checked in.

#include <string>
#include <vector>

namespace vellux::shell {

// The user's languages from the locale names GLib lists (g_get_language_names: "de_DE.UTF-8", "de_DE",
// "de", "C"), as dictionary names in order and without repeats: encodings and modifiers are not
// names of a dictionary, and "C" and "POSIX" are no language. English when none is left.
std::vector<std::string> spellingLanguages(const std::vector<std::string>& localeNames);

}  // namespace vellux::shell
