// Host command throughput: reading and saving a 10 MB Markdown file through the commands, beside plain
// `cat` and `cp` of the same file, and listing a folder of 10,000 entries. Prints medians of 5 runs.

#include "bridge/dispatcher.h"
#include "commands/command_set.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using vellux::bridge::json;
using vellux::bridge::Outcome;

// Does the work on the calling thread and has answered the reply by the time run returns.
class InlineRunner : public vellux::bridge::TaskRunner {
 public:
  void run(vellux::bridge::RunsOn, std::function<Outcome()> work, vellux::bridge::PendingReply reply) override {
    std::move(reply).answer(work());
  }
};

// Sorting the timings and taking the middle one keeps a single slow run from shifting the figure.
// With 5 runs that is index 2, the third smallest; an even count gives the upper of the two middle
// values. runs must be at least 1.
double medianSeconds(const std::function<void()>& work, int runs = 5) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Appends whole blocks until the length reaches bytes, so the text overshoots by less than one
// block and never ends inside a multi-byte character.
std::string sampleMarkdown(size_t bytes) {
  const std::string block =
      "## Section heading\n\nA paragraph with *emphasis*, **strong text**, `code` and a [link](https://example.com).\n"
      "Zápisky s diakritikou — “quotes” and more.\n\n- item one\n- item two\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"
      "```js\nconst x = 1;\n```\n\n";
  std::string text;
  text.reserve(bytes + block.size());
  while (text.size() < bytes) text += block;
  return text;
}

// Ends the program on an error answer, so the time of a failed command is never reported as a
// result.
void mustSucceed(const Outcome& outcome) {
  if (!outcome.ok()) {
    std::fprintf(stderr, "bench: command failed: %s\n", outcome.message().c_str());
    std::exit(1);
  }
}

}  // namespace

int main() {
  std::string folder = (std::filesystem::temp_directory_path() / "vellux-bench-XXXXXX").string();
  // mkdtemp writes the real name over the XXXXXX in place, so folder is the path to use from here
  // on.
  if (::mkdtemp(folder.data()) == nullptr) return 1;
  InlineRunner runner;
  const auto table = vellux::commands::buildCommandTable({{}, nullptr});
  // Holds references to table and runner, so both must outlive it. The timed calls use runNow,
  // which bypasses the runner, so no thread hand-over is measured.
  const vellux::bridge::Dispatcher dispatcher(table, runner);

  const std::string content = sampleMarkdown(10 * 1024 * 1024);
  const std::string file = folder + "/large.md";
  // The temporary stream closes at the end of this statement, so the file is written out before
  // the first timed read.
  std::ofstream(file, std::ios::binary) << content;

  const double read = medianSeconds([&] { mustSucceed(dispatcher.runNow("read_text_file", {{"path", file}})); });
  // This time includes starting a shell and the cat process, not the reading alone.
  const double cat = medianSeconds([&] { std::system(("cat '" + file + "' > /dev/null").c_str()); });
  const double save = medianSeconds([&] {
    mustSucceed(dispatcher.runNow("save_text_file", {{"path", folder + "/saved.md"}, {"content", content}}));
  });
  const double cp = medianSeconds([&] {
    std::system(("cp '" + file + "' '" + folder + "/copied.md' && sync -f '" + folder + "/copied.md'").c_str());
  });

  const std::string many = folder + "/many";
  std::filesystem::create_directory(many);
  // Every tenth entry is a folder, and other multiples of three are .txt: 30 is a folder, 33 a
  // .txt, 31 a .md. That makes 1,000 folders, 3,000 .txt and 6,000 .md files.
  for (int i = 0; i < 10000; ++i) {
    const std::string name = many + "/" + (i % 10 == 0 ? "Folder " : "note ") + std::to_string(i);
    if (i % 10 == 0) std::filesystem::create_directory(name);
    else std::ofstream(name + (i % 3 == 0 ? ".txt" : ".md"));
  }
  size_t listed = 0;
  const double list = medianSeconds([&] {
    const Outcome outcome = dispatcher.runNow("list_markdown_directory", {{"path", many}});
    mustSucceed(outcome);
    listed = outcome.result().size();
  });

  const double megabytes = static_cast<double>(content.size()) / (1024.0 * 1024.0);
  std::printf("read_text_file   %.1f MB: %7.1f ms   cat: %6.1f ms   ratio %.1f\n", megabytes, read * 1e3, cat * 1e3,
              read / cat);
  std::printf(
      "save_text_file   %.1f MB: %7.1f ms   cp + sync: %6.1f ms   ratio %.1f  (the save is flushed to the device)\n",
      megabytes, save * 1e3, cp * 1e3, save / cp);
  std::printf("list_markdown_directory, 10,000 entries (%zu kept): %.1f ms\n", listed, list * 1e3);

  std::error_code ignored;
  // The error_code form reports a failed clean-up without throwing, so the printed results still
  // end in exit code 0.
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
