/*
 * Filters the locale names in one pass, keeping the first of any repeats and the user's order.
 */
#include "shell/pure/spelling_languages.h"

#include <algorithm>

namespace vellux::shell {

std::vector<std::string> spellingLanguages(const std::vector<std::string>& localeNames) {
  std::vector<std::string> languages;
  for (const auto& name : localeNames) {
    // A name with an encoding is skipped, not shortened: "de_DE.UTF-8" goes, "de_DE" stays.
    if (name.empty() || name == "C" || name == "POSIX" || name.find_first_of(".@") != std::string::npos) continue;
    if (std::find(languages.begin(), languages.end(), name) == languages.end()) languages.push_back(name);
  }
  if (languages.empty()) languages.emplace_back("en_US");
  return languages;
}

}  // namespace vellux::shell
