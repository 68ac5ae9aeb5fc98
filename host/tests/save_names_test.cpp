/*
 * Checks the names saves give to their temporary files and recovery copies. A name must lead back
 * to its document, stay within the length a file system takes, and differ between documents even
 * after shortening.
 */
#include "fs/save_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellux::fs {
namespace {

TEST(SaveNames, TemporaryFilesAreKnownByTheDocumentTheyBelongTo) {
  struct Case {
    std::string entry;
    bool ours;
  };
  // The random part is exactly eight lower-case letters or digits; seven, nine, capitals or a dash
  // make it someone else's file.
  const std::vector<Case> cases{
      {".a.md.vellux-save-k3x9q0z1.tmp", true},
      {".vellux-save-k3x9q0z1.tmp", true},  // an older vellux named no document
      {".b.md.vellux-save-k3x9q0z1.tmp", false},
      {".a.md.vellux-save-k3x9q0z.tmp", false},
      {".a.md.vellux-save-k3x9q0z12.tmp", false},
      {".a.md.vellux-save-K3X9Q0Z1.tmp", false},
      {".a.md.vellux-save-k3x9-0z1.tmp", false},
      {".a.md.vellux-save-k3x9q0z1.tmpx", false},
      {"a.md.vellux-save-k3x9q0z1.tmp", false},
      {".a.md.vellux-recovery", false},
      {"a.md", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isTemporaryOf(c.entry, "a.md"), c.ours) << c.entry;
}

TEST(SaveNames, LongNamesStayWithinAFileNameAndApart) {
  // 120 two-byte letters: 240 bytes, a legal name that leaves no room for the additions.
  std::string longName;
  for (int i = 0; i < 120; ++i) longName += "\xc3\xa9";
  // 238 bytes are 119 whole letters, so this name is also 240 bytes long and differs only at its
  // very end, the part that shortening drops.
  const std::string other = longName.substr(0, 238) + "xy";
  for (const std::string& name : {temporaryPrefix(longName) + "k3x9q0z1.tmp", recoveryCopyName(longName),
                                  sharedRecoveryCopyName("/notes/" + longName, longName)}) {
    EXPECT_LE(name.size(), 255u) << name;
    // Cut between characters, never inside one.
    const size_t cut = name.find_first_not_of("\xc3\xa9", 1);
    // 0xc3 is the first byte of the letter, so finding it last in the run would mean half a
    // character.
    EXPECT_NE(static_cast<unsigned char>(name[cut - 1]), 0xc3u) << name;
  }
  EXPECT_TRUE(isTemporaryOf(temporaryPrefix(longName) + "k3x9q0z1.tmp", longName));
  EXPECT_NE(recoveryCopyName(longName), recoveryCopyName(other));
  EXPECT_EQ(recoveryCopyName("a.md"), ".a.md.vellux-recovery");
  // Copies from different folders share one folder, so the path has to count too.
  EXPECT_NE(sharedRecoveryCopyName("/one/a.md", "a.md"), sharedRecoveryCopyName("/two/a.md", "a.md"));
}

}  // namespace
}  // namespace vellux::fs
