#include "commands/command_set.h"

namespace vellux::commands {

bridge::CommandTable buildCommandTable(const CommandServices& services) {
  bridge::CommandTable table;
  table.add({"get_launch_args", bridge::RunsOn::MainThread, [args = services.launchArgs](const bridge::Arguments&) {
               return bridge::Outcome::value(bridge::json(args));
             }});
  return table;
}

}  // namespace vellux::commands
