#pragma once
// The sixteen host commands, assembled into the bridge's command table.

#include "bridge/command_table.h"

#include <string>
#include <vector>

namespace vellux::commands {

class DialogService;

// What the commands need from the program around them.
struct CommandServices {
  // The command-line arguments after the program path, as checkLaunchArguments kept them.
  std::vector<std::string> launchArgs;
  // Shows the native dialogs; must outlive the table.
  DialogService* dialogs = nullptr;
};

// The table of the sixteen commands, each with where it runs.
bridge::CommandTable buildCommandTable(const CommandServices& services);

}  // namespace vellux::commands
