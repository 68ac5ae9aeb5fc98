#pragma once
// The sixteen host commands, assembled into the bridge's command table.

#include "bridge/command_table.h"

#include <string>
#include <vector>

namespace vellux::commands {

class DialogService;

struct CommandServices {
  // The command-line arguments after the program path, unfiltered.
  std::vector<std::string> launchArgs;
  // Shows the native dialogs; must outlive the table.
  DialogService* dialogs = nullptr;
};

bridge::CommandTable buildCommandTable(const CommandServices& services);

}  // namespace vellux::commands
