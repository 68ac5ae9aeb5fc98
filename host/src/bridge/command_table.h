#pragma once
// The named commands the page may call, and where each one runs.

#include "bridge/arguments.h"
#include "bridge/outcome.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vellux::bridge {

enum class RunsOn {
  MainThread,    // answered synchronously while the request is handled
  Pool,          // a worker of the task pool
  BlockingPool,  // a worker set aside for file-system and font work
  DialogThread,  // a worker that waits for a native dialog shown by the main loop
};

using Handler = std::function<Outcome(const Arguments&)>;

struct Command {
  std::string name;
  RunsOn runsOn;
  Handler handler;
};

class CommandTable {
 public:
  void add(Command command);
  // Exact, case-sensitive match; null when the name is not in the table.
  const Command* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::vector<Command> commands_;
};

}  // namespace vellux::bridge
