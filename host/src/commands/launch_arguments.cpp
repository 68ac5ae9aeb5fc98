/*
 * Tests each argument in a fixed order: invalid UTF-8 becomes a refusal, an empty string or an
 * option is kept as written, and what remains is resolved against the working folder.
 */
#include "commands/launch_arguments.h"

#include "fs/path_rules.h"
#include "fs/unicode_text.h"

namespace vellux::commands {

LaunchArguments checkLaunchArguments(const std::vector<std::string>& arguments, std::string_view workingFolder) {
  LaunchArguments checked;
  for (const auto& argument : arguments) {
    if (!fs::isValidUtf8(argument)) {
      checked.refusals.push_back("The launch argument \"" + fs::toValidUtf8(argument) +
                                 "\" is left out: it is not valid UTF-8.");
    } else if (argument.empty() || argument.starts_with('-')) {
      // Reached only after the UTF-8 test, so an option with broken bytes is refused too.
      checked.kept.push_back(argument);
    } else {
      checked.kept.push_back(fs::absolutePosixPath(argument, workingFolder));
    }
  }
  return checked;
}

}  // namespace vellux::commands
