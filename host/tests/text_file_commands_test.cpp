/*
 * Runs the read, save and metadata commands on real files in a temporary folder and compares
 * bytes, error sentences, permission bits and links. Commands are called by name with JSON
 * arguments, and each gives an Outcome holding either a result or an error. Many tests end by
 * listing the whole folder, so a temporary file left behind by a save fails them. Cases that need
 * a user without special rights or a limit on file size run their body in a child and report back
 * with a bool.
 */
#include "command_test_support.h"

#include "fs/file_operations.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <ctime>
#include <thread>

namespace vellux::testing {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and
// command runner.
class TextFileCommands : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  Commands commands;

  Outcome read(const std::string& path) { return commands.run("read_text_file", {{"path", path}}); }
  Outcome save(const std::string& path, const std::string& content) {
    return commands.run("save_text_file", {{"path", path}, {"content", content}});
  }
  Outcome metadata(const std::string& path) { return commands.run("get_file_metadata", {{"path", path}}); }
};

TEST_F(TextFileCommands, ReadsBytesUnchanged) {
  // Mixes a byte order mark, all three kinds of line ending and a last line without one, so any
  // tidying on the way would show.
  const std::string stored = "\xef\xbb\xbf# Title\r\nline\rlast\n\xc3\xa9";
  writeFile(folder / "a.md", stored);
  writeFile(folder / "empty.md", "");
  EXPECT_EQ(read(folder / "a.md").result(), stored);
  EXPECT_EQ(read(folder / "empty.md").result(), "");
}

TEST_F(TextFileCommands, ReadRefusesWhatIsNotUtf8Text) {
  // The length is given because the text holds NUL bytes, at which a plain literal would end.
  writeFile(folder / "utf16.md", std::string("\xff\xfe#\0 \0", 6));
  writeFile(folder / "latin1.md", "caf\xe9");
  // These three bytes encode U+D800, half of a surrogate pair, and the next file spells "/" in two
  // bytes where one is enough. UTF-8 forbids both, though the bit patterns look regular.
  writeFile(folder / "surrogate.md", "\xed\xa0\x80");
  writeFile(folder / "overlong.md", "\xc0\xaf");
  for (const char* name : {"utf16.md", "latin1.md", "surrogate.md", "overlong.md"}) {
    EXPECT_EQ(errorOf(read(folder / name)), "stream did not contain valid UTF-8") << name;
  }
  ::mkdir((folder / "dir.md").c_str(), 0755);
  EXPECT_EQ(errorOf(read(folder / "dir.md")), "Is a directory (os error 21)");
  EXPECT_EQ(errorOf(read(folder / "missing.md")), "No such file or directory (os error 2)");
  // Passed on to a system call, this path would end at the NUL and name /tmp/a instead.
  EXPECT_EQ(errorOf(read(std::string("/tmp/a\0.md", 10))), "file name contained an unexpected NUL byte");
}

TEST_F(TextFileCommands, ReadRefusesDevicesPipesAndSocketsWithoutWaiting) {
  // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo((folder / "pipe.md").c_str(), 0600), 0);
  // The link shows that the type of its target counts, not that of the link; /dev/zero would never
  // reach an end.
  ASSERT_EQ(::symlink("/dev/zero", (folder / "zero.md").c_str()), 0);
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder / "socket.md";
  // sun_path is a short fixed array. Staying strictly below its size also leaves a zero byte after
  // the path, as the address starts out zeroed.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket's entry in the folder; nothing has to listen on it.
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  for (const std::string& path : {folder / "pipe.md", folder / "zero.md", socketPath, std::string("/dev/urandom")}) {
    EXPECT_EQ(errorOf(read(path)), "Only regular files can be opened; this path names a device, a pipe or a socket.")
        << path;
  }
  ::close(listening);
}

TEST_F(TextFileCommands, ReadRefusesFilesLargerThanTheEditorHolds) {
  // truncate stretches the empty file with zero bytes, so no large content has to be written. Zero
  // bytes are valid UTF-8, which lets the file at the limit be read.
  const auto sized = [&](const std::string& name, off_t size) {
    writeFile(folder / name, "");
    EXPECT_EQ(::truncate((folder / name).c_str(), size), 0);
    return folder / name;
  };
  // The limit itself is still allowed: 16 << 20 is 16,777,216 bytes, and the next case is one byte
  // more.
  EXPECT_EQ(read(sized("limit.md", 16 << 20)).result().get<std::string>().size(), size_t{16} << 20);
  // One byte over still rounds to 16.0 MiB, so only the exact count in the message shows why the
  // file was refused.
  EXPECT_EQ(errorOf(read(sized("over.md", (16 << 20) + 1))),
            "This file is too large to open: it is 16,777,217 bytes (16.0 MiB), and the largest file vellux opens "
            "is 16 MiB.");
  EXPECT_EQ(errorOf(read(sized("huge.md", 60 << 20))),
            "This file is too large to open: it is 62,914,560 bytes (60.0 MiB), and the largest file vellux opens "
            "is 16 MiB.");
}

TEST(ReadRegularFile, StopsAFileThatGrowsPastTheLimitWhileItIsRead) {
  // The system's own files report no size and yet have content: only the reading finds out.
  const auto maps = fs::readRegularFile("/proc/self/maps", 64);
  ASSERT_FALSE(maps.ok());
  EXPECT_EQ(maps.error(),
            "This file is too large to open: it grew past the largest size vellux opens, 64 bytes, while it was read.");
  // The same file passes with a limit of 1 MiB, so the refusal above came from the limit and not
  // from the kind of file.
  EXPECT_TRUE(fs::readRegularFile("/proc/self/maps", 1 << 20).ok());
}

TEST_F(TextFileCommands, SaveWritesExactlyTheNewBytes) {
  // The old content is far longer than the new, so a tail that was not cut off would show.
  writeFile(folder / "a.md", std::string(10000, 'x'));
  const Outcome saved = save(folder / "a.md", "short\r\n\xef\xbb\xbf");
  ASSERT_TRUE(saved.ok()) << saved.message();
  EXPECT_TRUE(saved.result().is_null());
  EXPECT_EQ(readFile(folder / "a.md"), "short\r\n\xef\xbb\xbf");

  ASSERT_TRUE(save(folder / "new.md", "").ok());
  EXPECT_EQ(readFile(folder / "new.md"), "");
  // Lists the whole folder: neither save may leave a temporary file.
  EXPECT_EQ(entryNames(folder.path()), (std::vector<std::string>{"a.md", "new.md"}));
}

TEST_F(TextFileCommands, SaveKeepsPermissionBitsAndLinks) {
  writeFile(folder / "target.md", "old");
  ::chmod((folder / "target.md").c_str(), 0640);
  // The target is relative, so it has to be resolved from the link's own folder and not from the
  // working directory.
  ASSERT_EQ(::symlink("target.md", (folder / "link.md").c_str()), 0);
  ASSERT_TRUE(save(folder / "link.md", "through the link").ok());
  EXPECT_EQ(readFile(folder / "target.md"), "through the link");
  struct stat info {};
  // lstat describes the link itself; stat would follow it and could not tell whether the save had
  // replaced it with a plain file.
  ASSERT_EQ(::lstat((folder / "link.md").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(modeOf(folder / "target.md"), 0640u);

  // A link to a file that does not exist yet creates the file it names.
  ASSERT_EQ(::symlink("later.md", (folder / "dangling.md").c_str()), 0);
  ASSERT_TRUE(save(folder / "dangling.md", "born").ok());
  EXPECT_EQ(readFile(folder / "later.md"), "born");
}

TEST_F(TextFileCommands, SaveRewritesAHardLinkedFileInPlace) {
  writeFile(folder / "a.md", "old");
  // Both names now lead to the same file. Putting a new file in place of a.md would leave b.md
  // with the old text, so reading the new text through b.md proves the rewrite happened in place.
  ASSERT_EQ(::link((folder / "a.md").c_str(), (folder / "b.md").c_str()), 0);
  ASSERT_TRUE(save(folder / "a.md", "shared").ok());
  EXPECT_EQ(readFile(folder / "b.md"), "shared");
}

TEST_F(TextFileCommands, SaveRefusalsChangeNothing) {
  ::mkdir((folder / "dir.md").c_str(), 0755);
  EXPECT_EQ(errorOf(save(folder / "dir.md", "x")), "Is a directory (os error 21)");
  EXPECT_EQ(errorOf(save(folder / "missing/a.md", "x")), "No such file or directory (os error 2)");
  writeFile(folder / "file", "keep");
  EXPECT_EQ(errorOf(save(folder / "file/a.md", "x")), "Not a directory (os error 20)");
  // 300 bytes is more than the 255 Linux file systems commonly allow for one name.
  EXPECT_EQ(errorOf(save(folder / std::string(300, 'n'), "x")), "File name too long (os error 36)");
  EXPECT_EQ(entryNames(folder.path()), (std::vector<std::string>{"dir.md", "file"}));
  EXPECT_EQ(readFile(folder / "file"), "keep");
}

TEST_F(TextFileCommands, SaveRefusesAReadOnlyFileBeforeChangingIt) {
  ::chmod(folder.path().c_str(), 0777);
  // The folder lets anyone create and rename entries, so replacing the file would succeed there.
  // Only the file's own 0444 can make the save fail.
  writeFile(folder / "ro.md", "original");
  ::chmod((folder / "ro.md").c_str(), 0444);
  const std::string path = folder / "ro.md";
  const std::string folderPath = folder.path();
  // Root is not bound by permission bits, so this must run as another user.
  EXPECT_TRUE(passesAsOrdinaryUser([&] {
    Commands inChild;
    const Outcome saved = inChild.run("save_text_file", {{"path", path}, {"content", "new"}});
    return errorOf(saved) == "Permission denied (os error 13)" && readFile(path) == "original" &&
           entryNames(folderPath) == std::vector<std::string>{"ro.md"};
  }));
}

TEST_F(TextFileCommands, AFailedWriteLeavesTheOldFileWhole) {
  // 64 KiB fits under the child's limit of 102,400 bytes, while the new content of 1 MiB does not.
  const std::string original(64 * 1024, 'o');
  writeFile(folder / "a.md", original);
  const std::string path = folder / "a.md";
  const std::string folderPath = folder.path();
  // Files may not grow past 100 kB in the child, so writing 1 MB fails part-way, as on a full disk.
  EXPECT_TRUE(passesWithFileSizeLimit(100 * 1024, [&] {
    Commands inChild;
    const Outcome saved = inChild.run("save_text_file", {{"path", path}, {"content", std::string(1 << 20, 'n')}});
    // The old bytes must survive whole and the partly written file must be gone.
    return errorOf(saved) == "File too large (os error 27)" && readFile(path) == original &&
           entryNames(folderPath) == std::vector<std::string>{"a.md"};
  }));
}

TEST_F(TextFileCommands, SaveRemovesOnlyTheTemporaryFilesInterruptedSavesOfTheDocumentLeft) {
  writeFile(folder / "a.md", "old");
  // Creates a leftover and sets its modification time back, leaving the access time alone. An age
  // of 0 seconds must count as too young and 120 as old enough.
  const auto made = [&](const std::string& name, time_t secondsAgo) {
    writeFile(folder / name, "partial");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - secondsAgo, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
  };
  made(".a.md.vellux-save-abcd1234.tmp", 120);  // left behind: goes
  made(".vellux-save-abcd1234.tmp", 120);       // left behind by an older vellux: goes
  made(".a.md.vellux-save-young123.tmp", 0);    // a save may be writing it: stays
  made(".a.md.vellux-save-locked12.tmp", 120);  // a running save holds it: stays
  made(".b.md.vellux-save-abcd1234.tmp", 120);  // another document's: stays
  made(".a.md.vellux-save-ABCD1234.tmp", 120);  // not a name vellux makes: stays
  made(".a.md.vellux-save-abcd1234.tmp~", 120);
  ::mkdir((folder / ".a.md.vellux-save-folder12.tmp").c_str(), 0755);
  const int held = ::open((folder / ".a.md.vellux-save-locked12.tmp").c_str(), O_RDONLY);
  // An flock belongs to the opened file and not to the process, so this lock also stands in the
  // way of the save below, which runs in the same process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(save(folder / "a.md", "new").ok());
  EXPECT_EQ(entryNames(folder.path()),
            (std::vector<std::string>{".a.md.vellux-save-ABCD1234.tmp", ".a.md.vellux-save-abcd1234.tmp~",
                                      ".a.md.vellux-save-folder12.tmp", ".a.md.vellux-save-locked12.tmp",
                                      ".a.md.vellux-save-young123.tmp", ".b.md.vellux-save-abcd1234.tmp", "a.md"}));
  ::close(held);
}

TEST_F(TextFileCommands, ReportsModificationTimeInWholeMilliseconds) {
  writeFile(folder / "a.md", "x");
  // 987,654,321 ns is 987 ms and a rest. The rest is cut off, not rounded up to 988, giving
  // 1700000000987.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 987654321}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "a.md").c_str(), times, 0), 0);
  const Outcome file = metadata(folder / "a.md");
  ASSERT_TRUE(file.ok()) << file.message();
  // Comparing the whole text also fixes the order of the keys and shows that no others are
  // present.
  EXPECT_EQ(file.result().dump(), R"({"isDirectory":false,"modifiedMs":1700000000987})");

  ::mkdir((folder / "sub").c_str(), 0755);
  EXPECT_EQ(metadata(folder / "sub").result()["isDirectory"], true);

  // One day before 1970 would be a negative number; null is reported instead.
  const struct timespec before1970[2] = {{0, UTIME_OMIT}, {-86400, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "a.md").c_str(), before1970, 0), 0);
  EXPECT_TRUE(metadata(folder / "a.md").result()["modifiedMs"].is_null());

  ASSERT_EQ(::symlink("sub", (folder / "link").c_str()), 0);
  EXPECT_EQ(metadata(folder / "link").result()["isDirectory"], true);
  EXPECT_EQ(errorOf(metadata(folder / "missing")), "No such file or directory (os error 2)");
}

TEST_F(TextFileCommands, SavedContentReadsBackAfterConcurrentSaves) {
  writeFile(folder / "a.md", "start");
  std::vector<std::thread> savers;
  for (int i = 0; i < 4; ++i) {
    // i is copied because the loop changes it while the thread runs. Each thread writes its own
    // letter, so the content tells who wrote it.
    savers.emplace_back([&, i] {
      for (int round = 0; round < 20; ++round)
        EXPECT_TRUE(save(folder / "a.md", std::string(1000, static_cast<char>('a' + i))).ok());
    });
  }
  for (auto& saver : savers) saver.join();
  // Whoever saved last, the file is one writer's whole content, never a mix or a truncation.
  const std::string content = readFile(folder / "a.md");
  ASSERT_EQ(content.size(), 1000u);
  // Any mix of two writers would differ from 1000 copies of the first character.
  EXPECT_EQ(content, std::string(1000, content[0]));
  // All 80 saves must have cleaned up after themselves.
  EXPECT_EQ(entryNames(folder.path()), std::vector<std::string>{"a.md"});
}

}  // namespace
}  // namespace vellux::testing
