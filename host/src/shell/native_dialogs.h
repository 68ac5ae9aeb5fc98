#pragma once
// The file dialogs on GTK: GtkFileChooserNative kept above the main window but not modal to it, shown
// by the main loop while the command that asked waits on its own worker thread.

#include "commands/dialog_service.h"

#include <gtk/gtk.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vellux::shell {

class PendingDialog;

// Where the dialogs open and what they stay above; used on the main thread only.
struct DialogPlacement {
  GtkWindow* owner = nullptr;  // the main window, once there is one
  std::string lastFolder;      // the folder of the last path chosen in any dialog
};

// Shows each dialog from the main loop while the worker that asked waits for the answer.
class NativeDialogs final : public commands::DialogService {
 public:
  NativeDialogs() = default;
  NativeDialogs(const NativeDialogs&) = delete;
  NativeDialogs& operator=(const NativeDialogs&) = delete;

  // Blocks the calling worker until the user answers. Called on the main loop's own thread it would
  // wait for itself, so there it answers nullopt at once.
  std::optional<std::string> choose(const commands::DialogRequest& request) override;

  // Main thread: the window the dialogs stay above; it must outlive them (dismissAll comes first).
  void setOwner(GtkWindow* owner) { placement_.owner = owner; }

  // Main thread, once the main loop has ended: closes every open dialog as cancelled, so the workers
  // waiting for them can finish, and answers every later request with nullopt at once.
  void dismissAll();

 private:
  std::mutex mutex_;
  bool dismissed_ = false;
  std::vector<std::weak_ptr<PendingDialog>> open_;
  DialogPlacement placement_;
};

}  // namespace vellux::shell
