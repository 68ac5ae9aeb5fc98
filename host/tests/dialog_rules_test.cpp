/*
 * Checks the rules behind the file dialogs as plain functions, so no dialog opens. Each test runs
 * a small table of inputs and expected texts through one rule. The folder rule gets its existence
 * check as an argument, which keeps the disk out of the result.
 */
#include "commands/dialog_rules.h"

#include <gtest/gtest.h>

namespace vellux::commands {
namespace {

TEST(DialogRules, FilterPatternsMatchAnyLetterCase) {
  EXPECT_EQ(anyCaseFilterPattern("md"), "*.[mM][dD]");
  EXPECT_EQ(anyCaseFilterPattern("HTML"), "*.[hH][tT][mM][lL]");
  EXPECT_EQ(anyCaseFilterPattern("mp4"), "*.[mM][pP]4");
}

TEST(DialogRules, ANameTypedWithoutExtensionGetsTheFiltersFirst) {
  const std::optional<FileFilter> markdown = FileFilter{"Markdown", {"md", "markdown"}};
  const std::optional<FileFilter> pdf = FileFilter{"PDF", {"pdf"}};
  struct Case {
    const char* chosen;
    const std::optional<FileFilter>& filter;
    const char* answered;
  };
  // A foreign extension such as .txt is kept. The leading dot of .hidden starts no extension, and
  // neither does the dot in the folder v1.2, so both names still get one.
  const Case cases[] = {
      {"/home/ana/notes", markdown, "/home/ana/notes.md"},
      {"/home/ana/notes.markdown", markdown, "/home/ana/notes.markdown"},
      {"/home/ana/notes.txt", markdown, "/home/ana/notes.txt"},
      {"/home/ana/.hidden", markdown, "/home/ana/.hidden.md"},
      {"/home/ana/v1.2/report", pdf, "/home/ana/v1.2/report.pdf"},
      {"/home/ana/report.PDF", pdf, "/home/ana/report.PDF"},
      {"/home/ana/notes", std::nullopt, "/home/ana/notes"},
  };
  for (const auto& c : cases) EXPECT_EQ(withDefaultExtension(c.chosen, c.filter), c.answered) << c.chosen;
}

TEST(DialogRules, ADialogStartsInTheRequestedFolderElseTheLastChosenElseHome) {
  const auto existing = [](const std::string& path) { return path == "/docs" || path == "/last"; };
  const auto startIn = [](std::optional<std::string> folder) {
    DialogRequest request;
    request.startFolder = std::move(folder);
    return request;
  };
  // An empty requested folder counts as none. Home is the last resort and is answered although the
  // existence check would deny it.
  const struct {
    std::optional<std::string> requested;
    const char* lastFolder;
    const char* expected;
  } cases[] = {
      {"/docs", "/last", "/docs"}, {"/gone", "/last", "/last"}, {std::nullopt, "/last", "/last"},
      {"", "/last", "/last"},      {"/gone", "", "/home/ana"},  {std::nullopt, "/removed", "/home/ana"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(startFolderFor(startIn(c.requested), c.lastFolder, "/home/ana", existing), c.expected)
        << c.requested.value_or("(none)") << " " << c.lastFolder;
  }
}

}  // namespace
}  // namespace vellux::commands
