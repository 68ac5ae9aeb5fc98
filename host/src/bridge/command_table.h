#pragma once
// The named requests the page may make, and where each one runs: the host's commands and the
// window's own operations alike.

#include "bridge/arguments.h"
#include "bridge/outcome.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vellux::bridge {

// Where a command runs.
enum class RunsOn {
  MainThread,    // answered synchronously while the request is handled
  Pool,          // a worker of the task pool
  BlockingPool,  // a worker set aside for file-system and font work
  DialogThread,  // a worker that waits for a native dialog shown by the main loop
};

// A command's work: its arguments in, its one answer out.
using Handler = std::function<Outcome(const Arguments&)>;

// One entry of the table.
struct Command {
  std::string name;
  RunsOn runsOn;
  Handler handler;
};

// The commands by name, in the order they were added.
class CommandTable {
 public:
  void add(Command command);
  // Exact, case-sensitive match; null when the name is not in the table.
  const Command* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  // Entries keep their address as more are added: a worker holds its command while it runs.
  std::deque<Command> commands_;
};

}  // namespace vellux::bridge
