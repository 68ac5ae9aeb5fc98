#pragma once
// The installed font families for the settings dialog, from fontconfig.

#include "bridge/command_table.h"
#include "common/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace vellux::commands {

struct LocalizedName {
  std::string name;
  std::string language;  // fontconfig's language tag, e.g. "en", "de", "zh-tw"
};

// The user's language tag from LC_ALL, LC_MESSAGES or LANG, e.g. "de_DE.UTF-8" gives "de-de";
// empty when none is set or the locale is "C" or "POSIX".
std::string userLanguageTag(const char* lcAll, const char* lcMessages, const char* lang);

// The name for the user's language (the whole tag, else its language part), else the English one,
// else the first; empty when there is none.
std::string chooseFamilyName(const std::vector<LocalizedName>& names, std::string_view userTag);

// Sorted by code point, each name once.
void sortUnique(std::vector<std::string>& names);

// One name per family fontconfig reports, chosen for `userTag`.
Result<std::vector<std::string>> installedFontFamilies(std::string_view userTag);

bridge::Outcome listFontFamilies(const bridge::Arguments& args);

}  // namespace vellux::commands
