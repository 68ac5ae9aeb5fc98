#include "command_test_support.h"

namespace vellux::testing {
namespace {

using bridge::RunsOn;

TEST(CommandSet, HasTheSixteenCommandsWhereTheyRun) {
  Commands commands;
  const std::pair<const char*, RunsOn> expected[] = {
      {"read_text_file", RunsOn::Pool},
      {"save_text_file", RunsOn::Pool},
      {"get_file_metadata", RunsOn::Pool},
      {"get_launch_args", RunsOn::MainThread},
      {"list_font_families", RunsOn::BlockingPool},
      {"open_file_dialog", RunsOn::DialogThread},
      {"open_folder_dialog", RunsOn::DialogThread},
      {"choose_save_file_path", RunsOn::DialogThread},
      {"save_file_dialog", RunsOn::DialogThread},
      {"save_html_file_dialog", RunsOn::DialogThread},
      {"save_pdf_file_dialog", RunsOn::DialogThread},
      {"list_markdown_directory", RunsOn::BlockingPool},
      {"create_markdown_document", RunsOn::BlockingPool},
      {"relocate_markdown_document", RunsOn::BlockingPool},
      {"delete_markdown_document", RunsOn::BlockingPool},
      {"create_browser_directory", RunsOn::BlockingPool},
  };
  std::vector<std::string> names;
  for (const auto& [name, runsOn] : expected) {
    names.push_back(name);
    const auto* command = commands.table().find(name);
    ASSERT_NE(command, nullptr) << name;
    EXPECT_EQ(command->runsOn, runsOn) << name;
  }
  EXPECT_EQ(commands.table().names(), names);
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
  for (const auto& c : cases) EXPECT_EQ(errorOf(commands.run(c.command, c.args)), c.error) << c.command;
  EXPECT_TRUE(dialogs.requests.empty());
  EXPECT_TRUE(entryNames(folder.path()).empty());
}

}  // namespace
}  // namespace vellux::testing
