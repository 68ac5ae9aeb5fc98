#pragma once
// The six dialog commands: open a document, pick a folder, choose a save path, and the three that write
// after the user chose where (Markdown, exported HTML, exported PDF). Null means the user cancelled.

#include "bridge/command_table.h"
#include "commands/dialog_service.h"

namespace vellux::commands {

DialogRequest openFileRequest();
DialogRequest openFolderRequest();
DialogRequest saveMarkdownRequest();
DialogRequest exportHtmlRequest(std::string suggestedName);
DialogRequest exportPdfRequest(std::string suggestedName);

// `dialogs` may be null (no way to show a dialog): every dialog then answers null.
bridge::Outcome openFileDialog(DialogService* dialogs, const bridge::Arguments& args);
bridge::Outcome openFolderDialog(DialogService* dialogs, const bridge::Arguments& args);
bridge::Outcome chooseSaveFilePath(DialogService* dialogs, const bridge::Arguments& args);
bridge::Outcome saveFileDialog(DialogService* dialogs, const bridge::Arguments& args);
bridge::Outcome saveHtmlFileDialog(DialogService* dialogs, const bridge::Arguments& args);
bridge::Outcome savePdfFileDialog(DialogService* dialogs, const bridge::Arguments& args);

}  // namespace vellux::commands
