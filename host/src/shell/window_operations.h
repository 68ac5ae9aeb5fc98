#pragma once
// The window and menu operations the page may use besides the commands.

#include "bridge/outcome.h"

#include <optional>
#include <string>

namespace vellux::shell {

class WindowOperations {
 public:
  virtual ~WindowOperations() = default;
  // Runs a "window|…" or "menu|…" operation on the main thread; nullopt when `name` is none of them.
  virtual std::optional<bridge::Outcome> perform(const std::string& name, const bridge::json& args) = 0;
};

}  // namespace vellux::shell
