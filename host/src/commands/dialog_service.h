#pragma once
// The native file dialogs, as the dialog commands need them. The commands call from a worker thread;
// each call blocks that worker until the user answers and never blocks the main window.

#include <optional>
#include <string>
#include <vector>

namespace vellux::commands {

enum class DialogKind {
  OpenFile,    // pick one existing file
  PickFolder,  // pick one existing folder
  SaveFile,    // name a file to write, in an existing folder
};

struct FileFilter {
  std::string name;                     // e.g. "Markdown"
  std::vector<std::string> extensions;  // without the dot, e.g. {"md", "markdown"}; matched in any letter case
};

struct DialogRequest {
  DialogKind kind = DialogKind::OpenFile;
  std::string title;
  std::optional<FileFilter> filter;
  // The file name filled in when a save dialog opens.
  std::optional<std::string> suggestedName;
  // The folder the dialog should open in when it exists (the page's active document's, for Open).
  std::optional<std::string> startFolder;
};

// What every implementation must do:
// - kept above the main window but not modal: the window stays usable, and several dialogs may be
//   open at once;
// - opens in the start folder when it exists, else in the folder last chosen in a dialog, else home;
// - a save dialog appends the filter's first extension to a name typed without one, asks before it
//   replaces an existing file (the name with the appended extension included) and refuses a folder that
//   does not exist; a file the user did not confirm is never offered for overwriting;
// - single selection only.
class DialogService {
 public:
  virtual ~DialogService() = default;

  // The chosen path, or nullopt when the user cancelled or the dialog could not be shown.
  virtual std::optional<std::string> choose(const DialogRequest& request) = 0;
};

}  // namespace vellux::commands
