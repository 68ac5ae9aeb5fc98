/*
 * Checks how locale names become spelling dictionary names.
 */
#include "shell/pure/spelling_languages.h"

#include <gtest/gtest.h>

namespace vellux::shell {
namespace {

TEST(SpellingLanguages, TheUsersLanguagesAsDictionaryNamesElseEnglish) {
  using Names = std::vector<std::string>;
  // Encoding and "@" suffixes are cut off first, so "de_DE.UTF-8" and "de_DE" merge into one; "C"
  // names no language.
  EXPECT_EQ(spellingLanguages({"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"}), (Names{"de_DE", "de"}));
  EXPECT_EQ(spellingLanguages({"fr_CA", "en_GB@euro", "en_GB", "fr_CA"}), (Names{"fr_CA", "en_GB"}));
  EXPECT_EQ(spellingLanguages({"C.UTF-8", "C", "POSIX"}), (Names{"en_US"}));
  EXPECT_EQ(spellingLanguages({}), (Names{"en_US"}));
}

}  // namespace
}  // namespace vellux::shell
