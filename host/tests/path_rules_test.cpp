/*
 * Checks path handling that works on text alone, with the flavour passed in, so the Windows rules
 * are tested on any system. The tables cover four questions: whether a path is absolute, what its
 * last component is, how a name is added to a folder, and whether two paths are the same. No file
 * needs to exist, and links and ".." are not resolved.
 */
#include "fs/path_rules.h"

#include <gtest/gtest.h>

namespace vellux::fs {
namespace {

constexpr auto kPosix = PathFlavour::Posix;
constexpr auto kWindows = PathFlavour::Windows;

struct AbsoluteCase {
  PathFlavour flavour;
  const char* path;
  bool absolute;
};

TEST(PathRules, TellsAbsolutePathsInBothFlavours) {
  // A Windows path is absolute only with both a drive and a root: "C:docs" depends on the drive's
  // current folder and "\\docs" on the current drive. A network path needs its share too, so
  // "\\\\server" alone fails. Under Posix "C:\\docs\\a.md" is just an odd relative name.
  const AbsoluteCase cases[] = {
      {kPosix, "/home/ana/notes.md", true},
      {kPosix, "/", true},
      {kPosix, "//server/share", true},
      {kPosix, "notes.md", false},
      {kPosix, "docs/a.md", false},
      {kPosix, "./a.md", false},
      {kPosix, "", false},
      {kPosix, "C:\\docs\\a.md", false},
      {kWindows, "C:\\docs", true},
      {kWindows, "c:/docs/a.md", true},
      {kWindows, "C:\\", true},
      {kWindows, "\\\\server\\share\\docs", true},
      {kWindows, "//server/share/docs", true},
      {kWindows, "\\\\?\\C:\\docs", true},
      {kWindows, "\\\\?\\UNC\\server\\share\\a.md", true},
      {kWindows, "\\\\.\\pipe\\name", true},
      {kWindows, "C:docs", false},
      {kWindows, "C:", false},
      {kWindows, "\\docs", false},
      {kWindows, "/docs/a.md", false},
      {kWindows, "\\\\server", false},
      {kWindows, "docs\\a.md", false},
      {kWindows, "1:\\docs", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isAbsolutePath(c.path, c.flavour), c.absolute) << c.path;
  }
}

struct NameCase {
  PathFlavour flavour;
  const char* path;
  const char* name;
};

TEST(PathRules, FileNameIsTheLastComponent) {
  // Trailing separators and a final "." are skipped, but ".." names nothing by itself and gives an
  // empty name. A drive or a network share is the root of its path, so it has no file name either.
  // A backslash separates only in the Windows flavour.
  const NameCase cases[] = {
      {kPosix, "/docs/notes.md", "notes.md"},
      {kPosix, "/docs/notes.md/", "notes.md"},
      {kPosix, "/docs/notes.md//", "notes.md"},
      {kPosix, "/docs/notes.md/.", "notes.md"},
      {kPosix, "/docs/..", ""},
      {kPosix, "/", ""},
      {kPosix, "notes.md", "notes.md"},
      {kPosix, "/docs/a\\b.md", "a\\b.md"},
      {kWindows, "C:\\docs\\notes.md", "notes.md"},
      {kWindows, "C:/docs/notes.md\\", "notes.md"},
      {kWindows, "C:\\docs/a\\b.md", "b.md"},
      {kWindows, "C:\\", ""},
      {kWindows, "C:notes.md", "notes.md"},
      {kWindows, "\\\\server\\share", ""},
      {kWindows, "\\\\server\\share\\a.md", "a.md"},
      {kWindows, "\\\\?\\C:\\docs\\x.md", "x.md"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileNameOf(c.path, c.flavour), c.name) << c.path;
  }
}

struct JoinCase {
  PathFlavour flavour;
  const char* folder;
  const char* name;
  const char* joined;
};

TEST(PathRules, JoinsWithOneSeparator) {
  // A separator is added only where the folder does not already end in one. The empty folder and
  // "C:" get none, because "/a.md" and "C:\\a.md" would be different places from the relative ones
  // meant.
  const JoinCase cases[] = {
      {kPosix, "/docs", "a.md", "/docs/a.md"},
      {kPosix, "/docs/", "a.md", "/docs/a.md"},
      {kPosix, "/", "a.md", "/a.md"},
      {kPosix, "docs", "a.md", "docs/a.md"},
      {kPosix, "", "a.md", "a.md"},
      {kWindows, "C:\\docs", "a.md", "C:\\docs\\a.md"},
      {kWindows, "C:/docs", "a.md", "C:/docs\\a.md"},
      {kWindows, "C:/docs/", "a.md", "C:/docs/a.md"},
      {kWindows, "C:\\", "a.md", "C:\\a.md"},
      {kWindows, "C:", "a.md", "C:a.md"},
      {kWindows, "\\\\server\\share", "a.md", "\\\\server\\share\\a.md"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joinPath(c.folder, c.name, c.flavour), c.joined) << c.folder << " + " << c.name;
  }
}

struct SameCase {
  PathFlavour flavour;
  const char* a;
  const char* b;
  bool same;
};

TEST(PathRules, SamePathComparesComponents) {
  // Repeated separators, "." and a trailing separator do not count, and on Windows neither do the
  // kind of slash or the case of the drive letter. Other letters must match exactly, even in a
  // server name. ".." is kept as a component, since behind a link "/docs/.." need not be "/".
  const SameCase cases[] = {
      {kPosix, "/docs/a.md", "/docs/a.md", true},
      {kPosix, "/docs//a.md", "/docs/./a.md", true},
      {kPosix, "/docs/a.md/", "/docs/a.md", true},
      {kPosix, "/docs/a.md", "/docs/A.md", false},
      {kPosix, "/docs/a.md", "docs/a.md", false},
      {kPosix, "/docs/../a.md", "/a.md", false},
      {kWindows, "C:\\a\\notes.md", "c:/a/notes.md", true},
      {kWindows, "C:\\a\\\\.\\notes.md", "C:\\a\\notes.md", true},
      {kWindows, "C:\\a\\Notes.md", "C:\\a\\notes.md", false},
      {kWindows, "C:\\a\\notes.md", "D:\\a\\notes.md", false},
      {kWindows, "C:a.md", "C:\\a.md", false},
      {kWindows, "\\\\server\\share\\a.md", "//server/share/a.md", true},
      {kWindows, "\\\\Server\\share\\a.md", "\\\\server\\share\\a.md", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(samePath(c.a, c.b, c.flavour), c.same) << c.a << " vs " << c.b;
    // The answer may not depend on the order of the arguments.
    EXPECT_EQ(samePath(c.b, c.a, c.flavour), c.same) << c.b << " vs " << c.a;
  }
}

}  // namespace
}  // namespace vellux::fs
