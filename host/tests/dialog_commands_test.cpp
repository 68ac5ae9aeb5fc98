/*
 * Drives the dialog commands with scripted answers and checks the request they make, the value
 * they return and what reaches the disk. A test sets dialogs.answer to the path a user would
 * choose, or leaves it empty to cancel, then runs commands inline. The answer stays in force until
 * it is replaced, and requests pile up until cleared. Together the tests pin an order: arguments
 * and payload are checked first, then the dialog is shown, then the chosen name is checked, and
 * the write comes last.
 */
#include "command_test_support.h"

namespace vellux::testing {
namespace {

using commands::DialogKind;

// The commands keep a pointer to the dialogs, so dialogs is declared first and destroyed later.
// GoogleTest builds a new fixture for each test, which therefore starts with no answer, no
// requests and an empty folder.
class DialogCommands : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  ScriptedDialogs dialogs;
  Commands commands{&dialogs};
};

// The extensions are compared in order, and only when a filter is expected.
struct DialogCase {
  const char* command;
  json args;
  DialogKind kind;
  const char* title;
  const char* filterName;  // null for no filter
  std::vector<std::string> extensions;
  const char* suggestedName;  // null for none
};

TEST_F(DialogCommands, ShowTheirDialogsAndAnswerNullOnCancel) {
  const DialogCase cases[] = {
      {"open_file_dialog",
       json::object(),
       DialogKind::OpenFile,
       "Open Markdown File",
       "Markdown",
       {"md", "markdown", "txt"},
       nullptr},
      {"open_folder_dialog", json::object(), DialogKind::PickFolder, "Open Markdown Folder", nullptr, {}, nullptr},
      {"choose_save_file_path",
       json::object(),
       DialogKind::SaveFile,
       "Save Markdown File",
       "Markdown",
       {"md", "markdown"},
       nullptr},
      {"save_file_dialog",
       {{"content", "x"}},
       DialogKind::SaveFile,
       "Save Markdown File",
       "Markdown",
       {"md", "markdown"},
       nullptr},
      {"save_html_file_dialog",
       {{"content", "<p></p>"}, {"suggestedFileName", "Untitled.html"}},
       DialogKind::SaveFile,
       "Export as HTML",
       "HTML",
       {"html", "htm"},
       "Untitled.html"},
      {"save_pdf_file_dialog",
       {{"pdfBase64", "JVBERg=="}, {"suggestedFileName", "notes.pdf"}},
       DialogKind::SaveFile,
       "Export as PDF",
       "PDF",
       {"pdf"},
       "notes.pdf"},
  };
  for (const auto& c : cases) {
    // Requests would otherwise add up over the cases and break the check for exactly one.
    dialogs.requests.clear();
    const Outcome answer = commands.run(c.command, c.args);
    ASSERT_TRUE(answer.ok()) << c.command << ": " << answer.message();
    EXPECT_TRUE(answer.result().is_null()) << c.command;
    ASSERT_EQ(dialogs.requests.size(), 1u) << c.command;
    const auto& request = dialogs.requests.front();
    EXPECT_EQ(request.kind, c.kind) << c.command;
    EXPECT_EQ(request.title, c.title) << c.command;
    EXPECT_EQ(request.filter.has_value(), c.filterName != nullptr) << c.command;
    // A filter missing on one side has already been reported above; this guard keeps the test from
    // reading an empty optional or a null name.
    if (request.filter && c.filterName) {
      EXPECT_EQ(request.filter->name, c.filterName) << c.command;
      EXPECT_EQ(request.filter->extensions, c.extensions) << c.command;
    }
    EXPECT_EQ(request.suggestedName.has_value(), c.suggestedName != nullptr) << c.command;
    if (request.suggestedName && c.suggestedName) {
      EXPECT_EQ(*request.suggestedName, c.suggestedName);
    }
  }
  EXPECT_TRUE(entryNames(folder.path()).empty());
}

TEST_F(DialogCommands, OpenStartsInTheFolderThePageNames) {
  ASSERT_TRUE(commands.run("open_file_dialog", {{"startFolder", "/home/ana/notes"}}).ok());
  // An explicit null counts as no folder named.
  ASSERT_TRUE(commands.run("open_file_dialog", {{"startFolder", nullptr}}).ok());
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[0].startFolder, "/home/ana/notes");
  EXPECT_EQ(dialogs.requests[1].startFolder, std::nullopt);
  const Outcome wrongType = commands.run("open_file_dialog", {{"startFolder", 3}});
  EXPECT_FALSE(wrongType.ok());
  // Still 2, since an argument of the wrong type is refused before a dialog opens.
  EXPECT_EQ(dialogs.requests.size(), 2u);
}

TEST_F(DialogCommands, AnswerTheChosenPath) {
  dialogs.answer = folder / "chosen.md";
  for (const char* command : {"open_file_dialog", "open_folder_dialog", "choose_save_file_path"}) {
    EXPECT_EQ(commands.run(command).result(), folder / "chosen.md") << command;
  }
  // Choosing a save path only answers the path; it does not create the file.
  EXPECT_TRUE(entryNames(folder.path()).empty());
}

TEST_F(DialogCommands, WriteAfterAPathWasChosen) {
  // The old text is far longer than the new one, so a write that did not replace the whole file
  // would leave a tail of "o". The \r\n must also come through unchanged.
  writeFile(folder / "old.md", std::string(5000, 'o'));
  dialogs.answer = folder / "old.md";
  EXPECT_EQ(commands.run("save_file_dialog", {{"content", "# new\r\n"}}).result(), folder / "old.md");
  EXPECT_EQ(readFile(folder / "old.md"), "# new\r\n");

  dialogs.answer = folder / "page.html";
  EXPECT_EQ(commands.run("save_html_file_dialog", {{"content", "<p>é</p>"}, {"suggestedFileName", "x.html"}}).result(),
            folder / "page.html");
  EXPECT_EQ(readFile(folder / "page.html"), "<p>é</p>");

  dialogs.answer = folder / "doc.pdf";
  EXPECT_EQ(
      commands.run("save_pdf_file_dialog", {{"pdfBase64", "JVBERi0xLjcK"}, {"suggestedFileName", "d.pdf"}}).result(),
      folder / "doc.pdf");
  // The file holds the decoded bytes, not the base64 text: 12 characters become 9 bytes.
  EXPECT_EQ(readFile(folder / "doc.pdf"), "%PDF-1.7\n");

  dialogs.answer = folder / "empty.pdf";
  // An empty payload is valid and produces an empty file.
  EXPECT_EQ(commands.run("save_pdf_file_dialog", {{"pdfBase64", ""}, {"suggestedFileName", "d.pdf"}}).result(),
            folder / "empty.pdf");
  EXPECT_EQ(readFile(folder / "empty.pdf"), "");
  // The suggested names x.html and d.pdf do not appear, because the chosen path decides, and no
  // temporary file is left behind.
  EXPECT_EQ(entryNames(folder.path()), (std::vector<std::string>{"doc.pdf", "empty.pdf", "old.md", "page.html"}));
}

TEST_F(DialogCommands, AnUndecodablePdfIsRefusedBeforeAnyDialog) {
  // A path is ready, so a dialog shown by mistake would lead on to a write.
  dialogs.answer = folder / "doc.pdf";
  const Outcome answer =
      commands.run("save_pdf_file_dialog", {{"pdfBase64", "AAA-AAAA"}, {"suggestedFileName", "doc.pdf"}});
  // Symbol 45 is the dash, at offset 3 counted from zero. It belongs to the URL-safe base64
  // alphabet, which is not accepted here.
  EXPECT_EQ(errorOf(answer), "Invalid PDF payload: Invalid symbol 45, offset 3.");
  EXPECT_TRUE(dialogs.requests.empty());
  EXPECT_TRUE(entryNames(folder.path()).empty());
}

TEST_F(DialogCommands, AWriteFailureIsAnsweredAfterTheDialog) {
  // The folder "missing" does not exist, and saving does not create it.
  dialogs.answer = folder / "missing/doc.html";
  EXPECT_EQ(errorOf(commands.run("save_html_file_dialog", {{"content", "x"}, {"suggestedFileName", "doc.html"}})),
            "No such file or directory (os error 2)");
  EXPECT_EQ(dialogs.requests.size(), 1u);
  EXPECT_TRUE(entryNames(folder.path()).empty());
}

TEST_F(DialogCommands, AChosenNameThatIsNotUtf8IsRefusedNotRenamed) {
  // A real file whose name holds the Latin-1 byte for "é": the page could only be given another name.
  const std::string latin1 = folder / "caf\xe9.md";
  writeFile(latin1, "old");
  dialogs.answer = latin1;
  // The message itself must be valid UTF-8, so the single byte \xe9 appears in it as \xef\xbf\xbd,
  // the replacement character U+FFFD.
  const std::string refusal = "Cannot use \"" + folder.path() + "/caf\xef\xbf\xbd.md\": its name is not valid UTF-8.";
  // These two write nothing, yet they refuse as well, since their answer would have to carry the
  // name.
  for (const char* command : {"open_file_dialog", "choose_save_file_path"}) {
    EXPECT_EQ(errorOf(commands.run(command)), refusal) << command;
  }
  EXPECT_EQ(errorOf(commands.run("save_file_dialog", {{"content", "new"}})), refusal);
  // The refusal comes before the write, so the old content survives.
  EXPECT_EQ(readFile(latin1), "old");

  dialogs.answer = folder / "d\xe9j\xe0.html";
  EXPECT_FALSE(commands.run("save_html_file_dialog", {{"content", "x"}, {"suggestedFileName", "x.html"}}).ok());
  // No new file appeared, neither under the raw bytes nor under a replaced name.
  EXPECT_EQ(entryNames(folder.path()), std::vector<std::string>{"caf\xe9.md"});

  // A name in UTF-8 travels as its exact bytes.
  dialogs.answer = folder / "\xc3\xa9t\xc3\xa9.md";
  // No file of this name was created, so the command answers the path without requiring that it
  // exists.
  EXPECT_EQ(commands.run("open_file_dialog").result(), folder / "\xc3\xa9t\xc3\xa9.md");
}

TEST(DialogCommandsWithoutDialogs, AnswerNull) {
  // Built without a dialog service, the table gets a null pointer, and the commands answer as they
  // do on cancel.
  Commands commands;
  EXPECT_TRUE(commands.run("open_file_dialog").result().is_null());
  EXPECT_TRUE(commands.run("save_file_dialog", {{"content", "x"}}).result().is_null());
}

}  // namespace
}  // namespace vellux::testing
