#pragma once
// The command-line arguments the page is given by get_launch_args.

#include <string>
#include <vector>

namespace vellux::commands {

// The arguments after the program path, split into those the page can be given and those it cannot.
struct LaunchArguments {
  // Every argument that is valid UTF-8, unchanged and in order, options included.
  std::vector<std::string> kept;
  // One sentence for each argument left out: the page speaks JSON text, so a name that is not UTF-8
  // could only reach it as another name.
  std::vector<std::string> refusals;
};

// Splits `arguments`, the ones after the program path, into those kept and those refused.
LaunchArguments checkLaunchArguments(const std::vector<std::string>& arguments);

}  // namespace vellux::commands
