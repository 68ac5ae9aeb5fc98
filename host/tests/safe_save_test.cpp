// The in-place rewrite (hard-linked files, read-only folders) stopped at each of its steps, as a killed
// process or a full disk would stop it: the file is always the old or the new content, or a complete
// copy of the new content waits where the next open finds it.

#include "command_test_support.h"

#include "fs/recovery_copy.h"
#include "fs/safe_save.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace vellux::testing {
namespace {

using fs::RewriteStep;

// Over one piece of the rewrite, so it can be stopped between two.
const std::string kOld(2 * 1024 * 1024 + 100, 'o');
const std::string kNew(3 * 1024 * 1024 + 7, 'n');

// Saves in a child process that is killed (SIGKILL, as by the user or the system) the first time the
// rewrite reaches `step`; true when it died there.
bool killedAt(RewriteStep step, const std::string& path, const std::string& content) {
  const pid_t child = ::fork();
  if (child == 0) {
    (void)fs::saveFileContents(path, content, [step](RewriteStep reached) {
      if (reached == step) ::raise(SIGKILL);
      return 0;
    });
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class SafeSave : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  std::string dataHome = folder / "data";
  std::string docs = folder / "docs";
  std::string file = docs + "/a.md";
  std::string sharedFolder = dataHome + "/com.vellux.app/recovery";

  void SetUp() override {
    const char* previous = std::getenv("XDG_DATA_HOME");
    if (previous != nullptr) savedDataHome_ = previous;
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    ::chmod(folder.path().c_str(), 0755);
    ::mkdir(dataHome.c_str(), 0777);
    ::chmod(dataHome.c_str(), 0777);
    ::mkdir(docs.c_str(), 0755);
    writeFile(file, kOld);
  }
  void TearDown() override {
    if (savedDataHome_) ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }

  // A second name for the file makes every save of it a rewrite in place.
  void linkSecondName() { ASSERT_EQ(::link(file.c_str(), (docs + "/b.md").c_str()), 0); }

  Outcome metadata() const { return Commands().run("get_file_metadata", {{"path", file}}); }

 private:
  std::optional<std::string> savedDataHome_;
};

TEST_F(SafeSave, AKillAtAnyStepLeavesTheOldOrNewFileOrAWholeCopy) {
  struct Case {
    RewriteStep step;
    std::string fileAfter;  // "old", "new" or "torn"
  };
  const std::vector<Case> cases{
      {RewriteStep::CopyKept, "old"},
      {RewriteStep::Reserving, "old"},
      {RewriteStep::Writing, "torn"},
      {RewriteStep::Written, "new"},
  };
  linkSecondName();
  const std::string copy = docs + "/.a.md.vellux-recovery";
  for (const auto& c : cases) {
    writeFile(file, kOld);
    ASSERT_TRUE(killedAt(c.step, file, kNew)) << c.fileAfter;
    const std::string content = readFile(file);
    EXPECT_EQ(content == kOld ? "old" : content == kNew ? "new" : "torn", c.fileAfter);
    EXPECT_EQ(readFile(copy), kNew) << c.fileAfter;
    EXPECT_EQ(readFile(docs + "/b.md"), content) << "the file kept its other name";

    // The next open learns of the copy, after the keys every file has.
    const Outcome found = metadata();
    ASSERT_TRUE(found.ok()) << found.message();
    EXPECT_EQ(found.result().begin().key(), "isDirectory");
    EXPECT_EQ(std::next(found.result().begin(), 2).key(), "recoveryPath");
    EXPECT_EQ(found.result().back(), copy);
    ::unlink(copy.c_str());
  }
  EXPECT_FALSE(metadata().result().contains("recoveryPath"));
}

TEST_F(SafeSave, ACopyAnInterruptedSaveLeftStaysUntilTheUserRemovesIt) {
  linkSecondName();
  ASSERT_TRUE(killedAt(RewriteStep::Writing, file, kNew));
  const std::string earlier = docs + "/.a.md.vellux-recovery";

  // A later interrupted save keeps its copy elsewhere, and the next open names the newest.
  const std::string newer(kNew.size(), 'm');
  ASSERT_TRUE(killedAt(RewriteStep::Writing, file, newer));
  const auto newest = fs::existingRecoveryCopy(file);
  ASSERT_TRUE(newest.has_value());
  EXPECT_TRUE(newest->starts_with(sharedFolder + "/")) << *newest;
  EXPECT_EQ(readFile(*newest), newer);

  // A save that finishes takes only its own copy away.
  ASSERT_TRUE(fs::saveFileContents(file, "done").ok());
  EXPECT_EQ(readFile(docs + "/b.md"), "done");
  EXPECT_EQ(readFile(earlier), kNew);
  EXPECT_EQ(readFile(*newest), newer);
  EXPECT_EQ(entryNames(docs), (std::vector<std::string>{".a.md.vellux-recovery", "a.md", "b.md"}));
  EXPECT_EQ(entryNames(sharedFolder).size(), 1u);
}

TEST_F(SafeSave, AFullDiskLeavesTheOldFileAndNoCopy) {
  // The space runs out when it is reserved, or (on a file system that reserves nothing) part-way.
  linkSecondName();
  for (const RewriteStep step : {RewriteStep::Reserving, RewriteStep::Writing}) {
    const Status saved =
        fs::saveFileContents(file, kNew, [step](RewriteStep reached) { return reached == step ? ENOSPC : 0; });
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "No space left on device (os error 28)");
    EXPECT_EQ(readFile(file), kOld);
    EXPECT_EQ(entryNames(docs), (std::vector<std::string>{"a.md", "b.md"}));
  }
  // Shorter content: the old tail is only cut once the new bytes are in.
  const Status shorter =
      fs::saveFileContents(file, "n", [](RewriteStep reached) { return reached == RewriteStep::Writing ? EIO : 0; });
  EXPECT_EQ(shorter.error(), "Input/output error (os error 5)");
  EXPECT_EQ(readFile(file), kOld);
}

TEST_F(SafeSave, WithoutRoomForTheCopyTheFileIsNotTouched) {
  linkSecondName();
  const std::string path = file;
  const std::string docsPath = docs;
  const std::string shared = sharedFolder;
  // Files may not grow past 100 kB in the child: the copy of 1 MB fits nowhere, as on a full disk.
  EXPECT_TRUE(passesWithFileSizeLimit(100 * 1024, [&] {
    const Status saved = fs::saveFileContents(path, std::string(1 << 20, 'n'));
    const std::string expected =
        "The file was not changed: it can only be saved by rewriting it in place, and no copy of the new content "
        "could be kept first (beside it: File too large (os error 27); in " +
        shared + ": File too large (os error 27)).";
    return !saved.ok() && saved.error() == expected && readFile(path) == kOld &&
           entryNames(docsPath) == std::vector<std::string>{"a.md", "b.md"} && entryNames(shared).empty();
  }));
}

TEST_F(SafeSave, InAReadOnlyFolderTheCopyWaitsInTheSharedFolder) {
  ::chmod(file.c_str(), 0666);
  ::chmod(docs.c_str(), 0555);
  const std::string path = file;
  const std::string shared = sharedFolder;
  EXPECT_TRUE(passesAsOrdinaryUser([&] {
    if (!killedAt(RewriteStep::Writing, path, kNew)) return false;
    const auto copy = fs::existingRecoveryCopy(path);
    return copy && copy->starts_with(shared + "/") && copy->ends_with("-a.md.vellux-recovery") &&
           readFile(*copy) == kNew && fs::saveFileContents(path, "done").ok() && readFile(path) == "done" &&
           fs::existingRecoveryCopy(path) == copy && entryNames(shared).size() == 1;
  }));
  EXPECT_EQ(entryNames(docs), std::vector<std::string>{"a.md"});
}

}  // namespace
}  // namespace vellux::testing
