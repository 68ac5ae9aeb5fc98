// Feeds arbitrary argument records to every command through the dispatcher. Each path argument is
// confined to a scratch folder (the working folder too), and the dialogs cancel at once, so nothing
// outside the scratch folder can be touched. A crash, a leak of an exception past a command or an
// answer that is not valid JSON is a finding.

#include "bridge/dispatcher.h"
#include "commands/command_set.h"
#include "commands/dialog_service.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using vellux::bridge::json;
using vellux::bridge::Outcome;

class CancellingDialogs : public vellux::commands::DialogService {
 public:
  std::optional<std::string> choose(const vellux::commands::DialogRequest&) override { return std::nullopt; }
};

class InlineRunner : public vellux::bridge::TaskRunner {
 public:
  void run(vellux::bridge::RunsOn, std::function<Outcome()> work, vellux::bridge::PendingReply reply) override {
    std::move(reply).answer(work());
  }
  void runThenOnMain(std::function<MainThreadStep()> work) override { work()(); }
};

struct Harness {
  std::string root;
  CancellingDialogs dialogs;
  InlineRunner runner;
  vellux::bridge::CommandTable table;
  vellux::bridge::Dispatcher dispatcher;
  std::vector<std::string> names;
  unsigned runs = 0;

  explicit Harness(std::string scratch)
      : root(std::move(scratch)),
        table(vellux::commands::buildCommandTable({{"--flag", "/some/file.md"}, &dialogs})),
        dispatcher(table, runner),
        names(table.names()) {
    names.push_back("not_a_command");
    resetScratch();
  }

  // A small folder with each kind of entry the commands meet; links point only inside it.
  void resetScratch() {
    std::error_code ignored;
    for (const auto& entry : stdfs::directory_iterator(root, ignored)) stdfs::remove_all(entry.path(), ignored);
    stdfs::create_directories(root + "/docs/notes.md", ignored);
    stdfs::create_directories(root + "/other", ignored);
    std::ofstream(root + "/docs/a.md") << "# a\n";
    std::ofstream(root + "/docs/B.MD") << "b";
    std::ofstream(root + "/docs/c.txt") << "c";
    std::ofstream(root + "/bad.md") << "caf\xe9";
    stdfs::create_symlink("a.md", root + "/docs/link.md", ignored);
    stdfs::create_directory_symlink("docs", root + "/docs-link", ignored);
  }

  // Keeps a path inside the scratch folder: ".." components are dropped and an absolute path is
  // re-rooted there. Relative paths resolve against the scratch folder, the working folder.
  std::string confine(const std::string& path) const {
    std::string kept;
    size_t start = 0;
    for (;;) {
      const size_t end = std::min(path.find('/', start), path.size());
      const std::string_view part = std::string_view(path).substr(start, end - start);
      if (part != "..") {
        if (start != 0) kept += '/';
        kept += part;
      }
      if (end == path.size()) break;
      start = end + 1;
    }
    // Whatever the input, the kept path is relative here; only then is it placed under the root.
    const size_t firstKept = kept.find_first_not_of('/');
    kept = firstKept == std::string::npos ? std::string() : kept.substr(firstKept);
    if (path.starts_with('/')) return root + "/" + kept;
    return kept;
  }
};

Harness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = stdfs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string scratch = std::string(base) + "/vellux-fuzz-XXXXXX";
  if (::mkdtemp(scratch.data()) == nullptr || ::chdir(scratch.c_str()) != 0) std::abort();
  static Harness instance(scratch);
  harness = &instance;
  // fontconfig loads its configuration once and keeps some of it unreachable; doing that here keeps
  // the one-time allocation out of the per-input leak checks.
  (void)harness->dispatcher.runNow("list_font_families", json::object());
  std::atexit([] {
    std::error_code ignored;
    stdfs::remove_all(harness->root, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (++harness->runs % 500 == 0) harness->resetScratch();
  const std::string& name = harness->names[data[0] % harness->names.size()];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  json args = json::parse(text, nullptr, false);
  if (args.is_discarded()) {
    // Not JSON: the same text as every argument, as long as it can be a JSON string at all.
    args = json::object();
    try {
      for (const char* key :
           {"path", "content", "folder", "source", "name", "parent", "pdfBase64", "suggestedFileName"}) {
        args[key] = text;
      }
      (void)args.dump();
    } catch (const json::exception&) {
      return 0;
    }
  }
  if (args.is_object()) {
    for (const char* key : {"path", "folder", "source", "parent"}) {
      auto found = args.find(key);
      if (found != args.end() && found->is_string()) *found = harness->confine(found->get<std::string>());
    }
  }

  const Outcome outcome = harness->dispatcher.runNow(name, std::move(args));
  if (!outcome.ok() && outcome.message().starts_with("The command ")) __builtin_trap();
  (void)outcome.toReply().dump();  // throws, and so aborts, on an answer that is not valid UTF-8
  return 0;
}
