#pragma once
// The command-line arguments the page is given by get_launch_args.

#include <string>
#include <string_view>
#include <vector>

namespace vellux::commands {

// The arguments after the program path, split into those the page can be given and those it cannot.
struct LaunchArguments {
  // Every argument that is valid UTF-8, in order, options included; a file named relative to the
  // working folder is made absolute, so that it is the same document wherever it is opened from.
  std::vector<std::string> kept;
  // One sentence for each argument left out: the page speaks JSON text, so a name that is not UTF-8
  // could only reach it as another name.
  std::vector<std::string> refusals;
};

// Splits `arguments`, the ones after the program path, into those kept and those refused; names of
// files (arguments that do not begin with "-") are taken from `workingFolder` when relative.
LaunchArguments checkLaunchArguments(const std::vector<std::string>& arguments, std::string_view workingFolder);

}  // namespace vellux::commands
