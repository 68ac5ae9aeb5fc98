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

// The GDK key name of a key the page reports by its DOM `code` and `key` ("KeyS"/"s" → "s",
// "F1"/"F1" → "F1", "Tab"/"Tab" → "Tab"); empty when no accelerator can use the key.
std::string keyNameForDomKey(std::string_view code, std::string_view key);

}  // namespace vellux::shell
