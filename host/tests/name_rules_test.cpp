/*
 * Checks the rules for names of files and folders by text alone, without touching a disk.
 * Extensions are split at the last dot, entry names are either accepted or refused with one of two
 * fixed sentences, and a Markdown name must carry the extension as well.
 */
#include "fs/name_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace vellux::fs {
namespace {

TEST(NameRules, MarkdownExtensionIsMdInAnyLetterCase) {
  // "..md" passes because its last dot is not the first character, whereas ".md" below is a name
  // without an extension.
  for (const std::string name : {"notes.md", "notes.MD", "notes.Md", "a.tar.mD", "..md", "x.y.md"}) {
    EXPECT_TRUE(hasMarkdownExtension(name)) << name;
  }
  // The last entry ends in full-width letters, which look like md but are other characters.
  for (const std::string name : {"notes.markdown", ".md", "notes.md.", "notes.md ", "notes", "notes.txt", "..",
                                 "notes.m", "notes.mdx", "md", "notes.\xef\xbd\x8d\xef\xbd\x84"}) {
    EXPECT_FALSE(hasMarkdownExtension(name)) << name;
  }
}

TEST(NameRules, ExtensionIsTheTextAfterTheLastDot) {
  EXPECT_EQ(extensionOf("a.tar.MD"), "MD");
  EXPECT_EQ(extensionOf("notes.md "), "md ");
  // A trailing dot gives an empty extension, which is not the same as having none.
  EXPECT_EQ(extensionOf("notes."), "");
  EXPECT_EQ(extensionOf(".md"), std::nullopt);
  EXPECT_EQ(extensionOf(".."), std::nullopt);
  EXPECT_EQ(extensionOf("README"), std::nullopt);
}

// The name is a std::string so that a row can hold a NUL byte.
struct EntryNameCase {
  std::string name;
  const char* error;  // null when the name passes
};

TEST(NameRules, EntryNamesAreRefusedWithTheirSentence) {
  // Reserved names are matched in any letter case on the text before the first dot, so
  // "CON.txt.md" is refused while "console.md" and "con .md" pass. The digit must be a single one
  // from 1 to 9: com0 and COM10 are ordinary names. Length is not judged here, as the name of 303
  // bytes shows.
  const EntryNameCase cases[] = {
      {"notes.md", nullptr},
      {" leading.md", nullptr},
      {"Zápisky ☃.md", nullptr},
      {"console.md", nullptr},
      {"com0.md", nullptr},
      {"COM10.md", nullptr},
      {"con .md", nullptr},
      {"LPT.md", nullptr},
      {std::string(300, 'a') + ".md", nullptr},
      {"", kInvalidEntryName},
      {"   ", kInvalidEntryName},
      {"\xe2\x80\x83\xe3\x80\x80", kInvalidEntryName},  // em space, ideographic space
      {"notes.", kInvalidEntryName},
      {"notes ", kInvalidEntryName},
      {"..", kInvalidEntryName},
      {"a/b.md", kInvalidEntryName},
      {"a\\b.md", kInvalidEntryName},
      {"c:d.md", kInvalidEntryName},
      {"why?.md", kInvalidEntryName},
      {"a*b", kInvalidEntryName},
      {"a<b", kInvalidEntryName},
      {"a>b", kInvalidEntryName},
      {"a|b", kInvalidEntryName},
      {"say \"hi\".md", kInvalidEntryName},
      {"tab\there.md", kInvalidEntryName},
      {std::string("nul\0byte.md", 11), kInvalidEntryName},
      {"del\x7f.md", kInvalidEntryName},
      {"c1\xc2\x85.md", kInvalidEntryName},  // U+0085, a C1 control
      {"con.md", kReservedName},
      {"CON.txt.md", kReservedName},
      {"Aux", kReservedName},
      {"nul", kReservedName},
      {"prn.md", kReservedName},
      {"com1.md", kReservedName},
      {"LPT9.md", kReservedName},
      {"lpt5", kReservedName},
  };
  for (const auto& c : cases) {
    const Status status = checkEntryName(c.name);
    if (c.error == nullptr) {
      EXPECT_TRUE(status.ok()) << c.name << ": " << (status.ok() ? "" : status.error());
    } else {
      // Stops before error() is read from a status that holds none.
      ASSERT_FALSE(status.ok()) << c.name;
      EXPECT_EQ(status.error(), c.error) << c.name;
    }
  }
}

TEST(NameRules, MarkdownNameNeedsTheExtension) {
  EXPECT_TRUE(checkMarkdownName("notes.MD").ok());
  for (const char* name : {"notes.txt", ".md", "notes"}) {
    const Status status = checkMarkdownName(name);
    ASSERT_FALSE(status.ok()) << name;
    EXPECT_EQ(status.error(), "The file name must end with .md.");
  }
}

}  // namespace
}  // namespace vellux::fs
