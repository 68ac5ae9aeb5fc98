#pragma once
// What the file dialogs decide on their own, as pure rules the GTK dialogs apply.

#include "commands/dialog_service.h"

#include <functional>
#include <string>

namespace vellux::commands {

// A glob that matches the extension in any letter case: "md" gives "*.[mM][dD]", so NOTES.MD shows too.
std::string anyCaseFilterPattern(const std::string& extension);

// The path a save dialog answers for what the user typed: a file name without an extension gets the
// filter's first extension; a name that has one ("notes.markdown", "notes.txt") is kept as typed.
std::string withDefaultExtension(const std::string& chosen, const std::optional<FileFilter>& filter);

// Where a dialog opens: the requested start folder, else the folder last chosen in a dialog, else
// `home`; each only when `isFolder` says it is one. Never GTK's "Recent" view, which is empty for
// someone opening a document.
std::string startFolderFor(const DialogRequest& request, const std::string& lastFolder, const std::string& home,
                           const std::function<bool(const std::string&)>& isFolder);

}  // namespace vellux::commands
