/*
 * Runs the real command table against a temporary folder to check that commands answer once, and
 * that bad arguments are refused before a dialog opens or a file is written. The first test goes
 * through dispatch, with a runner that works on other threads and a channel that collects the
 * replies; the second uses the inline Commands helper and compares error sentences. Cases of one
 * test share a folder, so their effects add up and are checked after the loop.
 */
#include "command_test_support.h"

#include <memory>
#include <optional>
#include <thread>

namespace vellux::testing {
namespace {

using bridge::RunsOn;

// Runs each command's work on a thread of its own and answers on the calling thread, as the program's
// runner answers on the main loop.
class WorkerThreadRunner final : public bridge::TaskRunner {
 public:
  // The RunsOn wish is ignored, so work leaves the calling thread whatever the command asked for.
  // Joining at once keeps the captured references alive and means the reply has been delivered
  // when run returns.
  void run(RunsOn, std::function<Outcome()> work, bridge::PendingReply reply) override {
    std::optional<Outcome> outcome;
    std::thread([&] { outcome = work(); }).join();
    std::move(reply).answer(*outcome);
  }
  // The work runs on the other thread and hands back a step, which is called here only after the
  // join, on the caller's thread.
  void runThenOnMain(std::function<MainThreadStep()> work) override {
    MainThreadStep step;
    std::thread([&] { step = work(); }).join();
    step();
  }
};

// Keeps the answers' texts.
class RecordingChannel final : public bridge::AnswerChannel {
 public:
  // The reply owns the channel, so the texts go to a vector held by the test, which must outlive
  // the channel.
  explicit RecordingChannel(std::vector<json>& answers) : answers_(answers) {}
  void deliver(const std::string& answerText) override { answers_.push_back(json::parse(answerText)); }

 private:
  std::vector<json>& answers_;
};

// Cancels every dialog, and notes whether one was asked for on the thread that dispatches, where the
// program's main loop runs and no dialog could be shown.
class ThreadCheckingDialogs final : public commands::DialogService {
 public:
  // Taken at construction, so the object has to be created on the thread that dispatches.
  std::thread::id mainThread = std::this_thread::get_id();
  // Plain integers are enough for both counters, because the runner joins a worker before the next
  // one starts.
  int askedOnMainThread = 0;
  int asked = 0;

  std::optional<std::string> choose(const commands::DialogRequest&) override {
    ++asked;
    if (std::this_thread::get_id() == mainThread) ++askedOnMainThread;
    return std::nullopt;
  }
};

TEST(CommandSet, EveryCommandThePageUsesIsDispatchedAndAnswersOnce) {
  TemporaryFolder folder;
  // Three commands need a document that exists: a.md is read, c.md is moved to d.md and e.md is
  // deleted.
  writeFile(folder / "a.md", "# a");
  writeFile(folder / "c.md", "c");
  writeFile(folder / "e.md", "e");
  ThreadCheckingDialogs dialogs;
  const bridge::CommandTable table = commands::buildCommandTable({{"notes.md"}, &dialogs});
  WorkerThreadRunner runner;
  const bridge::Dispatcher dispatcher(table, runner);
  struct Case {
    const char* command;
    json args;
    json expected;  // the value answered; a string "*" for any
  };
  const json any = "*";
  // A null is expected from saving, deleting and a cancelled dialog. The PDF payload has to be
  // decodable, as a bad one is refused before its dialog and the count of 6 below would fall
  // short.
  const Case cases[] = {
      {"read_text_file", {{"path", folder / "a.md"}}, "# a"},
      {"save_text_file", {{"path", folder / "b.md"}, {"content", "b"}}, nullptr},
      {"get_file_metadata", {{"path", folder.path()}}, any},
      {"get_launch_args", json::object(), json::array({"notes.md"})},
      {"list_font_families", json::object(), any},
      {"open_file_dialog", json::object(), nullptr},
      {"open_folder_dialog", json::object(), nullptr},
      {"choose_save_file_path", json::object(), nullptr},
      {"save_file_dialog", {{"content", "x"}}, nullptr},
      {"save_html_file_dialog", {{"content", "<p></p>"}, {"suggestedFileName", "a.html"}}, nullptr},
      {"save_pdf_file_dialog", {{"pdfBase64", "JVBERg=="}, {"suggestedFileName", "a.pdf"}}, nullptr},
      {"list_markdown_directory", {{"path", folder.path()}}, any},
      {"create_markdown_document", {{"folder", folder.path()}}, folder / "Untitled.md"},
      {"relocate_markdown_document",
       {{"source", folder / "c.md"}, {"folder", folder.path()}, {"name", "d.md"}},
       folder / "d.md"},
      {"delete_markdown_document", {{"path", folder / "e.md"}}, nullptr},
      {"create_browser_directory", {{"parent", folder.path()}, {"name", "sub"}}, folder / "sub"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a second answer to the same command would show as a size of 2.
    std::vector<json> answers;
    // The 5 is the request's id, which the answer must carry back.
    dispatcher.dispatch(c.command, c.args, bridge::PendingReply(5, std::make_unique<RecordingChannel>(answers)));
    ASSERT_EQ(answers.size(), 1u) << c.command;
    EXPECT_EQ(answers[0]["ok"], true) << c.command << ": " << answers[0].dump();
    EXPECT_EQ(answers[0]["id"], 5) << c.command;
    if (c.expected != any) {
      EXPECT_EQ(answers[0]["value"], c.expected) << c.command;
    }
  }
  // One for each of the six dialog commands in the cases.
  EXPECT_EQ(dialogs.asked, 6);
  EXPECT_EQ(dialogs.askedOnMainThread, 0);
  EXPECT_EQ(readFile(folder / "b.md"), "b");
  // The cancelled saves left no file. Names sort by byte, which puts the capital U first.
  EXPECT_EQ(entryNames(folder.path()), (std::vector<std::string>{"Untitled.md", "a.md", "b.md", "d.md", "sub"}));
}

TEST(CommandSet, ArgumentErrorsComeBeforeTheCommandRuns) {
  TemporaryFolder folder;
  ScriptedDialogs dialogs;
  Commands commands(&dialogs);
  struct Case {
    const char* command;
    json args;
    std::string error;
  };
  // With several arguments absent, the first is reported: relocate_markdown_document lacks both
  // source and name, and the error names source. The last case shows that command names are
  // case-sensitive.
  const Case cases[] = {
      {"read_text_file", json::object(),
       "invalid args `path` for command `read_text_file`: command read_text_file missing required key path"},
      {"save_text_file",
       {{"path", folder / "a.md"}},
       "invalid args `content` for command `save_text_file`: command save_text_file missing required key content"},
      {"save_text_file",
       {{"path", folder / "a.md"}, {"content", 3.5}},
       "invalid args `content` for command `save_text_file`: invalid type: floating point `3.5`, expected a string"},
      {"get_file_metadata",
       {{"path", json::array()}},
       "invalid args `path` for command `get_file_metadata`: invalid type: sequence, expected a string"},
      {"create_browser_directory",
       {{"parent", folder.path()}, {"name", true}},
       "invalid args `name` for command `create_browser_directory`: invalid type: boolean `true`, expected a string"},
      {"save_pdf_file_dialog",
       {{"pdfBase64", ""}},
       "invalid args `suggestedFileName` for command `save_pdf_file_dialog`: command save_pdf_file_dialog missing "
       "required key suggestedFileName"},
      {"save_html_file_dialog",
       {{"content", json::object()}, {"suggestedFileName", "a.html"}},
       "invalid args `content` for command `save_html_file_dialog`: invalid type: map, expected a string"},
      {"relocate_markdown_document",
       {{"folder", folder.path()}},
       "invalid args `source` for command `relocate_markdown_document`: command relocate_markdown_document missing "
       "required key source"},
      {"Read_Text_File", {{"path", folder / "a.md"}}, "Command Read_Text_File not allowed by ACL"},
  };
  // A command that ran after all yields a "(succeeded with ...)" text, which cannot equal the
  // expected sentence.
  for (const auto& c : cases) EXPECT_EQ(errorOf(commands.run(c.command, c.args)), c.error) << c.command;
  EXPECT_TRUE(dialogs.requests.empty());
  // Two save_text_file cases name a usable path, so a write made before the content was checked
  // would leave a.md here.
  EXPECT_TRUE(entryNames(folder.path()).empty());
}

}  // namespace
}  // namespace vellux::testing
