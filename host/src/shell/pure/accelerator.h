#pragma once
// Reads accelerators written like "CmdOrCtrl+Shift+S" or "F1" into a key name and modifiers.

#include "common/result.h"

#include <string>
#include <string_view>

namespace vellux::shell {

struct Accelerator {
  std::string keyName;  // the GDK key name, e.g. "s", "F1", "Tab", "Return"
  bool control = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
};

Result<Accelerator> parseAccelerator(std::string_view text);

}  // namespace vellux::shell
