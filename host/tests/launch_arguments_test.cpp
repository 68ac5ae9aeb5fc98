#include "command_test_support.h"

#include "commands/launch_arguments.h"

namespace vellux::testing {
namespace {

TEST(LaunchArguments, KeepsEveryUtf8ArgumentUnchangedAndRefusesTheOthersByName) {
  const auto checked = commands::checkLaunchArguments(
      {"/home/ana/My Notes/a.md", "-x", "/home/ana/caf\xe9.md", "", "--automation", "\xc3\xa9t\xc3\xa9.md", "\xff"});
  EXPECT_EQ(checked.kept,
            (std::vector<std::string>{"/home/ana/My Notes/a.md", "-x", "", "--automation", "\xc3\xa9t\xc3\xa9.md"}));
  EXPECT_EQ(checked.refusals,
            (std::vector<std::string>{
                "The launch argument \"/home/ana/caf\xef\xbf\xbd.md\" is left out: it is not valid UTF-8.",
                "The launch argument \"\xef\xbf\xbd\" is left out: it is not valid UTF-8."}));
}

TEST(LaunchArguments, TheCommandAnswersThemInOrder) {
  Commands none;
  EXPECT_EQ(none.run("get_launch_args").result().dump(), "[]");
  Commands some(nullptr, {"/home/ana/My Notes/a.md", "-x", "\xc3\xa9t\xc3\xa9.md"});
  EXPECT_EQ(some.run("get_launch_args").result().dump(),
            "[\"/home/ana/My Notes/a.md\",\"-x\",\"\xc3\xa9t\xc3\xa9.md\"]");
}

}  // namespace
}  // namespace vellux::testing
