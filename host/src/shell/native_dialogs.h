#pragma once
// The file dialogs on GTK: GtkFileChooserNative without an owner window, shown by the main loop while
// the command that asked waits on its own worker thread.

#include "commands/dialog_service.h"

namespace vellux::shell {

class NativeDialogs final : public commands::DialogService {
 public:
  // Blocks the calling worker until the user answers. Called on the main loop's own thread it would
  // wait for itself, so there it answers nullopt at once.
  std::optional<std::string> choose(const commands::DialogRequest& request) override;
};

}  // namespace vellux::shell
