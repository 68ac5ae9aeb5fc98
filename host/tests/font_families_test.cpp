/*
 * Checks how font family names are picked, ordered and listed. The first tests feed fixed names
 * and locale texts to the pure rules, so their results do not depend on the machine. The last one
 * runs the real command and checks that its answer keeps the order and uniqueness those rules
 * promise.
 */
#include "commands/font_families.h"

#include "command_test_support.h"

#include <algorithm>

namespace vellux::commands {
namespace {

TEST(FontFamilies, ChoosesTheNameForTheUserLanguage) {
  const std::vector<LocalizedName> germanAndEnglish = {{"Sans", "en"}, {"Serifenlos", "de"}, {"Sans CH", "de-ch"}};
  const std::vector<LocalizedName> englishOnly = {{"Mono", "en"}};
  const std::vector<LocalizedName> noEnglish = {{"ゴシック", "ja"}, {"Gothic", "fr"}};
  // The full tag wins, then the language alone, then English, then the first name: de-de finds no
  // exact entry and takes de, while cs-cz falls back to en.
  EXPECT_EQ(chooseFamilyName(germanAndEnglish, "de-de"), "Serifenlos");
  EXPECT_EQ(chooseFamilyName(germanAndEnglish, "de-ch"), "Sans CH");
  EXPECT_EQ(chooseFamilyName(germanAndEnglish, "cs-cz"), "Sans");
  EXPECT_EQ(chooseFamilyName(germanAndEnglish, ""), "Sans");
  EXPECT_EQ(chooseFamilyName(englishOnly, "de-de"), "Mono");
  EXPECT_EQ(chooseFamilyName(noEnglish, "cs-cz"), "ゴシック");
  EXPECT_EQ(chooseFamilyName({}, "de-de"), "");
}

TEST(FontFamilies, ReadsTheUserLanguageFromTheEnvironment) {
  EXPECT_EQ(userLanguageTag("de_DE.UTF-8", "fr_FR", "en_US"), "de-de");
  // An empty value counts as unset, so the second one is used. The encoding and the modifier after
  // it are cut off.
  EXPECT_EQ(userLanguageTag("", "cs_CZ.UTF-8@euro", "en_US"), "cs-cz");
  EXPECT_EQ(userLanguageTag(nullptr, nullptr, "pt_BR"), "pt-br");
  EXPECT_EQ(userLanguageTag(nullptr, nullptr, "C.UTF-8"), "");
  EXPECT_EQ(userLanguageTag(nullptr, nullptr, nullptr), "");
}

TEST(FontFamilies, SortsByCodePointAndDropsDuplicates) {
  std::vector<std::string> names = {"b", "Ärial", "DejaVu Sans", "a", "DejaVu", "B", "a", "DejaVu Sans"};
  sortUnique(names);
  // Capital B (0x42) sorts before a (0x61), and Ä comes after all ASCII letters.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "DejaVu", "DejaVu Sans", "a", "b", "Ärial"}));
}

TEST(FontFamilies, ListsTheInstalledFamilies) {
  testing::Commands commands;
  const auto answer = commands.run("list_font_families");
  ASSERT_TRUE(answer.ok()) << answer.message();
  const auto families = answer.result().get<std::vector<std::string>>();
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  // Equal names stand side by side in a sorted list, so comparing neighbours finds every
  // duplicate.
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
  // The PDF fonts are installed wherever vellux is built.
  EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Serif"), families.end());
}

}  // namespace
}  // namespace vellux::commands
