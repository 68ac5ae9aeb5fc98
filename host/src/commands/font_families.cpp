/*
 * Lists the installed font families under the names that best suit the user's language. The locale
 * variables are reduced to a tag such as "de-de", fontconfig supplies every font with its family
 * names and their languages, and one name is chosen per font. The chosen names are then sorted and
 * freed of duplicates. Tags from both sources are put in lower case, because they are compared
 * byte for byte.
 */
#include "commands/font_families.h"

#include "fs/unicode_text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vellux::commands {
namespace {

// The three deleters let unique_ptr release fontconfig's objects on every return path.
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Family names and their languages are parallel lists in the pattern, so index i reads a matching
// pair, and the first missing family ends the loop. A name without a language keeps an empty tag.
std::vector<LocalizedName> namesOf(FcPattern* font) {
  std::vector<LocalizedName> names;
  for (int i = 0;; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, i, &family) != FcResultMatch) break;
    FcChar8* language = nullptr;
    std::string tag;
    if (FcPatternGetString(font, FC_FAMILYLANG, i, &language) == FcResultMatch) {
      tag = lowerAscii(reinterpret_cast<const char*>(language));
    }
    // A name that is not valid UTF-8 is repaired rather than allowed to end the listing.
    names.push_back({fs::toValidUtf8(reinterpret_cast<const char*>(family)), std::move(tag)});
  }
  return names;
}

}  // namespace

// The first variable that is set and not empty decides, so "de_DE.UTF-8" gives "de-de". An empty
// result means no preference.
std::string userLanguageTag(const char* lcAll, const char* lcMessages, const char* lang) {
  std::string locale;
  for (const char* candidate : {lcAll, lcMessages, lang}) {
    if (candidate != nullptr && *candidate != '\0') {
      locale = candidate;
      break;
    }
  }
  // Cutting the encoding and modifier first lets "C.UTF-8" be recognized as "C" below.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale == "C" || locale == "POSIX") return {};
  std::replace(locale.begin(), locale.end(), '_', '-');
  return lowerAscii(locale);
}

std::string chooseFamilyName(const std::vector<LocalizedName>& names, std::string_view userTag) {
  if (names.empty()) return {};
  const auto withLanguage = [&names](std::string_view tag) -> const LocalizedName* {
    // An empty tag would otherwise match names that have no language and win over the English one.
    if (tag.empty()) return nullptr;
    for (const auto& name : names) {
      if (name.language == tag) return &name;
    }
    return nullptr;
  };
  const std::string_view userLanguage = userTag.substr(0, userTag.find('-'));
  // From exact to general: for "pt-br" the order is "pt-br", "pt", "en", "en-us", then the font's
  // first name.
  for (const std::string_view tag : {userTag, userLanguage, std::string_view("en"), std::string_view("en-us")}) {
    if (const LocalizedName* found = withLanguage(tag)) return found->name;
  }
  return names.front().name;
}

void sortUnique(std::vector<std::string>& names) {
  // Byte order of UTF-8 is code-point order.
  std::stable_sort(names.begin(), names.end());
  // std::unique removes only neighbouring duplicates, so the sort has to come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

Result<std::vector<std::string>> installedFontFamilies(std::string_view userTag) {
  // The configuration fontconfig loaded on first use; no rescan for fonts installed since.
  std::unique_ptr<FcPattern, PatternDeleter> everything(FcPatternCreate());
  // The list of properties ends with the null pointer; these two are all that namesOf reads.
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> properties(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
  if (!everything || !properties) return failure("The font list could not be prepared.");
  // The empty pattern matches every font, and the null argument selects the current configuration.
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, everything.get(), properties.get()));
  if (!fonts) return failure("The installed fonts could not be listed.");

  std::vector<std::string> families;
  families.reserve(static_cast<size_t>(fonts->nfont));
  for (int i = 0; i < fonts->nfont; ++i) {
    std::string chosen = chooseFamilyName(namesOf(fonts->fonts[i]), userTag);
    // A font without any family name yields an empty string and is left out.
    if (!chosen.empty()) families.push_back(std::move(chosen));
  }
  sortUnique(families);
  return success(std::move(families));
}

bridge::Outcome listFontFamilies(const bridge::Arguments&) {
  const std::string tag = userLanguageTag(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  auto families = installedFontFamilies(tag);
  if (!families) return bridge::Outcome::error(families.error());
  return bridge::Outcome::value(bridge::json(std::move(families).value()));
}

}  // namespace vellux::commands
