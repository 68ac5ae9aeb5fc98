/*
 * Runs the folder commands by name against real files, then checks the answer and what is left on
 * disk. The fixture's helpers pack their arguments into JSON, so argument decoding is exercised
 * too. Each test gets its own fixture and expects its folder to start empty, since many compare
 * the complete list of entries. Refusals are compared word for word, and most tests of them also
 * check that nothing was created, moved or removed.
 */
#include "command_test_support.h"

#include "commands/folder_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <thread>

namespace vellux::testing {
namespace {

class FolderCommands : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  Commands commands;

  Outcome list(const std::string& path) { return commands.run("list_markdown_directory", {{"path", path}}); }
  Outcome create(const std::string& in) { return commands.run("create_markdown_document", {{"folder", in}}); }
  // The name is JSON rather than a string so that a test can also send null or a number.
  Outcome relocate(const std::string& source, const std::string& to, json name) {
    return commands.run("relocate_markdown_document", {{"source", source}, {"folder", to}, {"name", name}});
  }
  Outcome remove(const std::string& path) { return commands.run("delete_markdown_document", {{"path", path}}); }
  Outcome makeFolder(const std::string& parent, const std::string& name) {
    return commands.run("create_browser_directory", {{"parent", parent}, {"name", name}});
  }
  // A failed ASSERT returns from this helper only; the calling test carries on and fails again
  // later.
  void makeDir(const std::string& name) { ASSERT_EQ(::mkdir((folder / name).c_str(), 0755), 0); }
};

std::vector<std::string> namesIn(const Outcome& listing) {
  std::vector<std::string> names;
  for (const auto& entry : listing.result()) names.push_back(entry["name"].get<std::string>());
  return names;
}

TEST_F(FolderCommands, ListsFoldersFirstThenMarkdownFilesByLowerCaseName) {
  writeFile(folder / "B.md", "");
  writeFile(folder / "a.MD", "");
  writeFile(folder / "c.txt", "");
  writeFile(folder / ".md", "");
  makeDir("notes.md");
  makeDir("Zeta");
  makeDir(".git");
  // Links and the pipe are left out whatever they are called or point to: one link leads to a
  // Markdown file, the other to a folder.
  ASSERT_EQ(::symlink("B.md", (folder / "link.md").c_str()), 0);
  ASSERT_EQ(::symlink("Zeta", (folder / "linked-folder").c_str()), 0);
  ASSERT_EQ(::mkfifo((folder / "pipe.md").c_str(), 0600), 0);

  const Outcome listing = list(folder.path());
  ASSERT_TRUE(listing.ok()) << listing.message();
  EXPECT_EQ(namesIn(listing), (std::vector<std::string>{".git", "notes.md", "Zeta", "a.MD", "B.md"}));
  // Comparing the dumped text also fixes the order of the keys, which comparing parsed values
  // might not.
  EXPECT_EQ(listing.result()[0].dump(),
            "{\"name\":\".git\",\"path\":\"" + (folder / ".git") + "\",\"isDirectory\":true}");
  EXPECT_EQ(listing.result()[3].dump(),
            "{\"name\":\"a.MD\",\"path\":\"" + (folder / "a.MD") + "\",\"isDirectory\":false}");
  // The folder path is kept as written.
  EXPECT_EQ(list(folder.path() + "/").result()[0]["path"], folder / ".git");
}

TEST_F(FolderCommands, SortsByFullUnicodeLowerCase) {
  // The literals are split after the escapes because a hex escape takes in every hex digit that
  // follows: without the break, the c of the first accented name would become part of its last
  // byte.
  std::vector<commands::ListedEntry> entries = {
      {"b.md", false},
      {"\xc3\x84"
       "c.md",
       false},  // Äc.md
      {"a.md", false},
      {"A.md", false},
      {"\xc3\xa4"
       "b.md",
       false},  // äb.md
      {"ab.md", false},
      {"Sub", true},
      {"\xce\xa3"
       "x.md",
       false},  // Σx.md
      {"\xcf\x83"
       "a.md",
       false},  // σa.md
  };
  commands::sortListing(entries);
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  // Ä and ä compare equal once lowered, so the next letter decides and äb comes before Äc;
  // lowering only ASCII would reverse them. A.md and a.md lower to the same text, and the name
  // itself breaks the tie, since the input had a.md first. Accents are not folded away, so ä sorts
  // after b.
  EXPECT_EQ(names, (std::vector<std::string>{"Sub", "A.md", "a.md", "ab.md", "b.md",
                                             "\xc3\xa4"
                                             "b.md",
                                             "\xc3\x84"
                                             "c.md",
                                             "\xcf\x83"
                                             "a.md",
                                             "\xce\xa3"
                                             "x.md"}));
}

TEST_F(FolderCommands, ListingLeavesOutNamesThatAreNotUtf8) {
  // Latin-1 names on disk: as JSON text they could only become other names, which lead nowhere.
  writeFile(folder / "caf\xe9.md", "");
  makeDir("d\xe9j\xe0");
  writeFile(folder / "\xc3\xa9t\xc3\xa9.md", "");  // été.md, in UTF-8
  makeDir("notes");
  const Outcome listing = list(folder.path());
  ASSERT_TRUE(listing.ok()) << listing.message();
  // A name that cannot be shown is skipped alone; the rest of the listing still succeeds.
  EXPECT_EQ(namesIn(listing), (std::vector<std::string>{"notes", "\xc3\xa9t\xc3\xa9.md"}));
  EXPECT_EQ(listing.result()[1]["path"], folder / "\xc3\xa9t\xc3\xa9.md");
}

TEST_F(FolderCommands, ListingRefusesWhatIsNotAFolder) {
  writeFile(folder / "file.md", "");
  // The explicit length 5 keeps the NUL byte in the string. Cut at that byte, the path would be
  // /tmp, an existing folder, and the refusal would be missed.
  for (const std::string& path : {folder / "file.md", folder / "missing", std::string("/tmp\0", 5)}) {
    EXPECT_EQ(errorOf(list(path)), "Select an existing directory, including directories whose names end in .md.")
        << path;
  }
  // A link is accepted as the folder to list, although links found inside a listing are left out.
  ASSERT_EQ(::symlink(folder.path().c_str(), (folder / "to-folder").c_str()), 0);
  EXPECT_TRUE(list(folder / "to-folder").ok());
}

TEST_F(FolderCommands, CreatesTheFirstUnusedUntitledName) {
  writeFile(folder / "Untitled 2.md", "");
  // The unnumbered name comes first. After it, number 2 is already taken, so the next file gets
  // number 3.
  EXPECT_EQ(create(folder.path()).result(), folder / "Untitled.md");
  EXPECT_EQ(create(folder.path()).result(), folder / "Untitled 3.md");
  // A folder occupies a name just as a file does, so number 4 is skipped as well.
  makeDir("Untitled 4.md");
  EXPECT_EQ(create(folder.path() + "/").result(), folder / "Untitled 5.md");
  EXPECT_EQ(readFile(folder / "Untitled 5.md"), "");
  EXPECT_EQ(readFile(folder / "Untitled 2.md"), "");
}

TEST_F(FolderCommands, ConcurrentCreatorsNeverShareAName) {
  // The vector has its full size before the threads start, so each one writes its own slot without
  // a lock.
  std::vector<std::string> created(8);
  std::vector<std::thread> creators;
  for (size_t i = 0; i < created.size(); ++i) {
    creators.emplace_back([&, i] { created[i] = create(folder.path()).result().get<std::string>(); });
  }
  for (auto& creator : creators) creator.join();
  // Eight different answers and eight entries on disk together show that no two creators got the
  // same file. Looking for a free name and creating it in separate steps could let two threads
  // pick one name.
  EXPECT_EQ(std::set<std::string>(created.begin(), created.end()).size(), created.size());
  EXPECT_EQ(entryNames(folder.path()).size(), created.size());
}

TEST_F(FolderCommands, CreationRefusals) {
  writeFile(folder / "file.md", "");
  // The folder rel exists in the working folder, so its refusal comes from the relative path and
  // not from a missing folder.
  ASSERT_EQ(::chdir(folder.path().c_str()), 0);
  makeDir("rel");
  struct Case {
    std::string folder;
    std::string error;
  };
  // As in the listing test, the last path would name the existing /tmp if it were cut at its NUL
  // byte.
  const Case cases[] = {
      {"rel", "Select an absolute folder path."},
      {"", "Select an absolute folder path."},
      {folder / "missing", "No such file or directory (os error 2)"},
      {folder / "file.md", "The selected path is not a folder."},
      {std::string("/tmp\0x", 6), "file name contained an unexpected NUL byte"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(create(c.folder)), c.error) << c.folder;
  EXPECT_EQ(entryNames(folder.path()), (std::vector<std::string>{"file.md", "rel"}));
  // The working folder belongs to the whole process, so it is put back for the tests that run
  // after this one.
  ASSERT_EQ(::chdir("/"), 0);
}

TEST_F(FolderCommands, GivesUpAfterTheLastUntitledCandidate) {
  // Fills every candidate name, using the command's own limit and naming rule, so the search has
  // to end in an error instead of going on to a higher number.
  for (int n = 1; n <= commands::kUntitledCandidates; ++n) writeFile(folder / commands::untitledName(n), "");
  EXPECT_EQ(errorOf(create(folder.path())), "Could not find an unused document name in this folder.");
}

TEST_F(FolderCommands, RenamesAndMovesByCopyKeepingTimeAndMode) {
  makeDir("other");
  writeFile(folder / "a.md", "content");
  ::chmod((folder / "a.md").c_str(), 0604);
  // UTIME_OMIT leaves the access time alone. The modification time is set far in the past and with
  // nanoseconds, so a copy that got a fresh or rounded time would show.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1600000000, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "a.md").c_str(), times, 0), 0);

  EXPECT_EQ(relocate(folder / "a.md", folder / "other", "b.md").result(), folder / "other/b.md");
  EXPECT_FALSE(exists(folder / "a.md"));
  EXPECT_EQ(readFile(folder / "other/b.md"), "content");
  EXPECT_EQ(modeOf(folder / "other/b.md"), 0604u);
  struct stat info {};
  ::stat((folder / "other/b.md").c_str(), &info);
  EXPECT_EQ(info.st_mtim.tv_sec, 1600000000);
  EXPECT_EQ(info.st_mtim.tv_nsec, 123456789);

  // No name: the file keeps its own name; a missing key means the same.
  EXPECT_EQ(relocate(folder / "other/b.md", folder.path(), nullptr).result(), folder / "b.md");
  EXPECT_EQ(
      commands.run("relocate_markdown_document", {{"source", folder / "b.md"}, {"folder", folder / "other"}}).result(),
      folder / "other/b.md");
  // Letter case only: a different name on this file system.
  EXPECT_EQ(relocate(folder / "other/b.md", folder / "other", "B.md").result(), folder / "other/B.md");
  // The old spelling must be gone, which shows that a change of letter case is a real move and not
  // a second copy.
  EXPECT_EQ(entryNames(folder / "other"), std::vector<std::string>{"B.md"});
}

TEST_F(FolderCommands, RelocatingOntoItselfChangesNothing) {
  writeFile(folder / "a.md", "x");
  // The folder is spelled differently but leads to the same file. Treated as an ordinary move,
  // this would fail because the destination exists, or delete the only copy.
  EXPECT_EQ(relocate(folder / "a.md", folder.path() + "/./", "a.md").result(), folder / "a.md");
  EXPECT_EQ(readFile(folder / "a.md"), "x");
}

TEST_F(FolderCommands, NeverOverwritesTheDestination) {
  makeDir("other");
  // The two contents differ so that either file being overwritten or swapped would be noticed.
  writeFile(folder / "a.md", "moving");
  writeFile(folder / "other/a.md", "staying");
  EXPECT_EQ(errorOf(relocate(folder / "a.md", folder / "other", nullptr)), "File exists (os error 17)");
  EXPECT_EQ(readFile(folder / "a.md"), "moving");
  EXPECT_EQ(readFile(folder / "other/a.md"), "staying");
}

TEST_F(FolderCommands, RelocationRefusalsInOrder) {
  makeDir("dest");
  makeDir("notes.md");
  writeFile(folder / "a.md", "x");
  writeFile(folder / "file", "");
  // The link points to a regular Markdown file that exists, so the refusal is about the link
  // itself and not its target.
  ASSERT_EQ(::symlink("a.md", (folder / "link.md").c_str()), 0);
  struct Case {
    std::string source;
    std::string destination;
    json name;
    std::string error;
  };
  const std::string dest = folder / "dest";
  // Several cases show which check speaks first. a.txt does not exist, yet its extension is
  // refused before the file is looked for. The name x.md. breaks both the general name rule and
  // the .md rule, and the general one answers. The name of 303 bytes passes the name rules and is
  // turned down by the system, whose usual limit is 255.
  const Case cases[] = {
      {"a.md", dest, nullptr, "Select an absolute Markdown file path."},
      {folder / "a.txt", dest, nullptr, "Select an absolute Markdown file path."},
      {folder / "gone.md", dest, nullptr, "No such file or directory (os error 2)"},
      {folder / "notes.md", dest, nullptr, "Only regular Markdown files can be changed."},
      {folder / "link.md", dest, nullptr, "Only regular Markdown files can be changed."},
      {folder / "a.md", dest, "  ", "Enter a valid file or folder name without path separators."},
      {folder / "a.md", dest, "../escape.md", "Enter a valid file or folder name without path separators."},
      {folder / "a.md", dest, "x.md.", "Enter a valid file or folder name without path separators."},
      {folder / "a.md", dest, "com1.md", "This name is reserved by the operating system."},
      {folder / "a.md", dest, "notes.txt", "The file name must end with .md."},
      {folder / "a.md", dest, ".md", "The file name must end with .md."},
      {folder / "a.md", "dest", nullptr, "Select an existing destination folder."},
      {folder / "a.md", folder / "missing", nullptr, "Select an existing destination folder."},
      {folder / "a.md", folder / "file", nullptr, "Select an existing destination folder."},
      {folder / "a.md", dest, std::string(300, 'a') + ".md", "File name too long (os error 36)"},
      {folder / "a.md", dest, 5,
       "invalid args `name` for command `relocate_markdown_document`: invalid type: "
       "integer `5`, expected a string"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(relocate(c.source, c.destination, c.name)), c.error) << c.source << " " << c.name;
  }
  EXPECT_EQ(readFile(folder / "a.md"), "x");
  // No refusal may leave a started copy behind, not even one that comes from the system.
  EXPECT_EQ(entryNames(dest), std::vector<std::string>{});
  EXPECT_EQ(entryNames(folder.path()), (std::vector<std::string>{"a.md", "dest", "file", "link.md", "notes.md"}));
}

TEST_F(FolderCommands, MovesAReadOnlyFileAndKeepsItReadOnly) {
  makeDir("dest");
  writeFile(folder / "ro.md", "x");
  ::chmod((folder / "ro.md").c_str(), 0444);
  // Removing a file needs write permission on its folder, not on the file, so mode 0444 does not
  // stop the move.
  EXPECT_EQ(relocate(folder / "ro.md", folder / "dest", nullptr).result(), folder / "dest/ro.md");
  EXPECT_EQ(modeOf(folder / "dest/ro.md"), 0444u);
  EXPECT_FALSE(exists(folder / "ro.md"));
}

TEST_F(FolderCommands, AFailedMoveRemovesTheIncompleteCopy) {
  // The source's folder is read-only to an ordinary user, so the source cannot be deleted after the copy.
  makeDir("locked");
  makeDir("dest");
  // The file has to be written before its folder is locked. The other two folders are opened to
  // everyone, so that the copy succeeds and only deleting the source can fail.
  writeFile(folder / "locked/a.md", "x");
  ::chmod(folder.path().c_str(), 0777);
  ::chmod((folder / "dest").c_str(), 0777);
  ::chmod((folder / "locked").c_str(), 0555);
  const std::string source = folder / "locked/a.md";
  const std::string dest = folder / "dest";
  // Root is not held back by permission bits, so the deletion would succeed for it and the failure
  // would never occur.
  EXPECT_TRUE(passesAsOrdinaryUser([&] {
    Commands inChild;
    const Outcome moved =
        inChild.run("relocate_markdown_document", {{"source", source}, {"folder", dest}, {"name", nullptr}});
    // The callback answers with a single yes or no, so the error, the untouched source and the
    // emptied destination are joined into one condition.
    return errorOf(moved) == "Permission denied (os error 13)" && readFile(source) == "x" && entryNames(dest).empty();
  }));
}

TEST_F(FolderCommands, DeletesOnlyRegularMarkdownFiles) {
  writeFile(folder / "a.md", "");
  writeFile(folder / "ro.md", "");
  ::chmod((folder / "ro.md").c_str(), 0444);
  makeDir("notes.md");
  ASSERT_EQ(::symlink("a.md", (folder / "link.md").c_str()), 0);

  // The refusals run while a.md still exists, so link.md is not yet dangling and is refused for
  // being a link.
  EXPECT_EQ(errorOf(remove(folder / "notes.md")), "Only regular Markdown files can be changed.");
  EXPECT_EQ(errorOf(remove(folder / "link.md")), "Only regular Markdown files can be changed.");
  EXPECT_EQ(errorOf(remove("a.md")), "Select an absolute Markdown file path.");
  EXPECT_EQ(errorOf(remove(folder / "gone.md")), "No such file or directory (os error 2)");
  EXPECT_TRUE(exists(folder / "a.md"));
  EXPECT_TRUE(exists(folder / "link.md"));

  const Outcome deleted = remove(folder / "a.md");
  ASSERT_TRUE(deleted.ok()) << deleted.message();
  // A successful deletion has nothing to report and answers null.
  EXPECT_TRUE(deleted.result().is_null());
  EXPECT_TRUE(remove(folder / "ro.md").ok());
  // The link outlives its target, so deleting a.md did not touch the entry that pointed to it.
  EXPECT_EQ(entryNames(folder.path()), (std::vector<std::string>{"link.md", "notes.md"}));
}

TEST_F(FolderCommands, CreatesOneFolder) {
  EXPECT_EQ(makeFolder(folder.path(), "notes.md").result(), folder / "notes.md");
  // A trailing slash on the parent is not doubled in the answer, and the leading space in the name
  // is kept.
  EXPECT_EQ(makeFolder(folder.path() + "/", " spaced").result(), folder / " spaced");
  struct Case {
    std::string parent;
    std::string name;
    std::string error;
  };
  writeFile(folder / "file", "");
  // The first case relies on the notes.md folder made above. LPT1 is refused here too, although
  // this file system would allow it.
  const Case cases[] = {
      {folder.path(), "notes.md", "File exists (os error 17)"},
      {folder.path(), "a/b", "Enter a valid file or folder name without path separators."},
      {folder.path(), "..", "Enter a valid file or folder name without path separators."},
      {folder.path(), "", "Enter a valid file or folder name without path separators."},
      {folder.path(), "LPT1", "This name is reserved by the operating system."},
      {folder / "missing", "x", "Select an existing parent folder."},
      {folder / "file", "x", "Select an existing parent folder."},
      {"relative", "x", "Select an existing parent folder."},
      {folder.path(), std::string(300, 'd'), "File name too long (os error 36)"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(makeFolder(c.parent, c.name)), c.error) << c.name;
  EXPECT_EQ(entryNames(folder.path()), (std::vector<std::string>{" spaced", "file", "notes.md"}));
}

}  // namespace
}  // namespace vellux::testing
