#include "commands/launch_arguments.h"

#include "fs/unicode_text.h"

namespace vellux::commands {

LaunchArguments checkLaunchArguments(const std::vector<std::string>& arguments) {
  LaunchArguments checked;
  for (const auto& argument : arguments) {
    if (fs::isValidUtf8(argument)) {
      checked.kept.push_back(argument);
    } else {
      checked.refusals.push_back("The launch argument \"" + fs::toValidUtf8(argument) +
                                 "\" is left out: it is not valid UTF-8.");
    }
  }
  return checked;
}

}  // namespace vellux::commands
