#pragma once
// Shared pieces of the command suites: a real temporary folder, the command table run on the calling
// thread, and a way to run a check as an ordinary user (the suites often run as root, whom permission
// bits do not stop).

#include "bridge/dispatcher.h"
#include "commands/command_set.h"
#include "commands/dialog_service.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace vellux::testing {

namespace stdfs = std::filesystem;
using bridge::json;
using bridge::Outcome;

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (stdfs::temp_directory_path() / "vellux-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    // Folders a test made read-only must be writable again before they can be emptied.
    for (auto it = stdfs::recursive_directory_iterator(path_, ignored); it != stdfs::recursive_directory_iterator();
         it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0777);
    }
    ::chmod(path_.c_str(), 0777);
    stdfs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

inline bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

inline mode_t modeOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// The entries of a folder by name, to see that nothing else appeared (a leftover temporary file, say).
inline std::vector<std::string> entryNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : stdfs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Answers the dialogs as a user would, and remembers what was asked.
class ScriptedDialogs : public commands::DialogService {
 public:
  std::optional<std::string> answer;
  std::vector<commands::DialogRequest> requests;

  std::optional<std::string> choose(const commands::DialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
};

class InlineRunner : public bridge::TaskRunner {
 public:
  void run(bridge::RunsOn, std::function<Outcome()> work, bridge::PendingReply reply) override {
    std::move(reply).answer(work());
  }
  void runThenOnMain(std::function<MainThreadStep()> work) override { work()(); }
};

// The whole command table, each command run to completion on the test's thread.
class Commands {
 public:
  explicit Commands(commands::DialogService* dialogs = nullptr, std::vector<std::string> launchArgs = {})
      : table_(commands::buildCommandTable({std::move(launchArgs), dialogs})), dispatcher_(table_, runner_) {}

  Outcome run(const std::string& name, json args = json::object()) const {
    return dispatcher_.runNow(name, std::move(args));
  }

  const bridge::CommandTable& table() const { return table_; }

 private:
  bridge::CommandTable table_;
  InlineRunner runner_;
  bridge::Dispatcher dispatcher_;
};

// The error sentence of a refused command, or a marker when it unexpectedly succeeded.
inline std::string errorOf(const Outcome& outcome) {
  return outcome.ok() ? "(succeeded with " + outcome.result().dump() + ")" : outcome.message();
}

inline bool runningAsRoot() { return ::geteuid() == 0; }

// Runs `check` in a child process as the user "nobody" (when the suite runs as root) and reports
// whether it passed. Folders the child needs must be open to everyone.
inline bool passesAsOrdinaryUser(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (runningAsRoot() && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `check` in a child process whose files may not grow past `limit` bytes, so a write fails part-way
// as it would on a full disk.
inline bool passesWithFileSizeLimit(rlim_t limit, const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit bound = {limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) ::_exit(3);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vellux::testing
