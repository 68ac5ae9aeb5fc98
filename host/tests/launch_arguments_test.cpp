/*
 * Checks how launch arguments are prepared and handed to the page. One function drops arguments
 * that are not UTF-8, with a message for each, and makes relative file names absolute; the command
 * then answers the list it was given.
 */
#include "command_test_support.h"

#include "commands/launch_arguments.h"

namespace vellux::testing {
namespace {

TEST(LaunchArguments, KeepsEveryUtf8ArgumentInOrderAndRefusesTheOthersByName) {
  const auto checked = commands::checkLaunchArguments(
      {"/home/ana/My Notes/a.md", "-x", "/home/ana/caf\xe9.md", "", "--automation", "\xc3\xa9t\xc3\xa9.md", "\xff"},
      "/home/ana");
  EXPECT_EQ(checked.kept, (std::vector<std::string>{"/home/ana/My Notes/a.md", "-x", "", "--automation",
                                                    "/home/ana/\xc3\xa9t\xc3\xa9.md"}));
  // The broken byte appears as U+FFFD (EF BF BD), so the message itself is valid UTF-8.
  EXPECT_EQ(checked.refusals,
            (std::vector<std::string>{
                "The launch argument \"/home/ana/caf\xef\xbf\xbd.md\" is left out: it is not valid UTF-8.",
                "The launch argument \"\xef\xbf\xbd\" is left out: it is not valid UTF-8."}));
}

TEST(LaunchArguments, FilesNamedRelativeToTheWorkingFolderBecomeAbsolute) {
  // Four steps up from a folder three levels deep stop at the root. A leading dash marks an
  // option, which is left as it is.
  const struct {
    const char* argument;
    const char* absolute;
  } cases[] = {
      {"notes.md", "/home/ana/docs/notes.md"},
      {"./sub//notes.md", "/home/ana/docs/sub/notes.md"},
      {"../notes.md", "/home/ana/notes.md"},
      {"../../../../notes.md", "/notes.md"},
      {"/srv/./shared//notes.md", "/srv/shared/notes.md"},
      {"-notes.md", "-notes.md"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(commands::checkLaunchArguments({c.argument}, "/home/ana/docs/").kept,
              std::vector<std::string>{c.absolute})
        << c.argument;
  }
}

TEST(LaunchArguments, TheCommandAnswersThemInOrder) {
  Commands none;
  EXPECT_EQ(none.run("get_launch_args").result().dump(), "[]");
  // The relative name comes back unchanged, because the command itself resolves nothing.
  Commands some(nullptr, {"/home/ana/My Notes/a.md", "-x", "\xc3\xa9t\xc3\xa9.md"});
  EXPECT_EQ(some.run("get_launch_args").result().dump(),
            "[\"/home/ana/My Notes/a.md\",\"-x\",\"\xc3\xa9t\xc3\xa9.md\"]");
}

}  // namespace
}  // namespace vellux::testing
