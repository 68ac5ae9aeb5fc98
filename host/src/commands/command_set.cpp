/*
 * Binds each command name to the function that carries it out and the kind of thread it runs on.
 * Everything a handler needs is copied into it while the table is built, so the handlers keep no
 * reference to the services struct.
 */
#include "commands/command_set.h"

#include "commands/dialog_commands.h"
#include "commands/folder_commands.h"
#include "commands/font_families.h"
#include "commands/text_file_commands.h"

namespace vellux::commands {

using bridge::RunsOn;

bridge::CommandTable buildCommandTable(const CommandServices& services) {
  DialogService* dialogs = services.dialogs;
  // Turns a dialog command into a handler that takes arguments only. Both pointers are captured by
  // value because the handler is called after this function has returned.
  const auto withDialogs = [dialogs](bridge::Outcome (*command)(DialogService*, const bridge::Arguments&)) {
    return [dialogs, command](const bridge::Arguments& args) { return command(dialogs, args); };
  };

  bridge::CommandTable table;
  table.add({"read_text_file", RunsOn::Pool, readTextFile});
  table.add({"save_text_file", RunsOn::Pool, saveTextFile});
  table.add({"get_file_metadata", RunsOn::Pool, getFileMetadata});
  // The arguments are copied into the handler, so each call answers the same list.
  table.add({"get_launch_args", RunsOn::MainThread, [launchArgs = services.launchArgs](const bridge::Arguments&) {
               return bridge::Outcome::value(bridge::json(launchArgs));
             }});
  table.add({"list_font_families", RunsOn::BlockingPool, listFontFamilies});
  // A dialog command blocks its thread until the user answers, so on the main thread it would hold
  // up the window.
  table.add({"open_file_dialog", RunsOn::DialogThread, withDialogs(openFileDialog)});
  table.add({"open_folder_dialog", RunsOn::DialogThread, withDialogs(openFolderDialog)});
  table.add({"choose_save_file_path", RunsOn::DialogThread, withDialogs(chooseSaveFilePath)});
  table.add({"save_file_dialog", RunsOn::DialogThread, withDialogs(saveFileDialog)});
  table.add({"save_html_file_dialog", RunsOn::DialogThread, withDialogs(saveHtmlFileDialog)});
  table.add({"save_pdf_file_dialog", RunsOn::DialogThread, withDialogs(savePdfFileDialog)});
  table.add({"list_markdown_directory", RunsOn::BlockingPool, listMarkdownDirectory});
  table.add({"create_markdown_document", RunsOn::BlockingPool, createMarkdownDocument});
  table.add({"relocate_markdown_document", RunsOn::BlockingPool, relocateMarkdownDocument});
  table.add({"delete_markdown_document", RunsOn::BlockingPool, deleteMarkdownDocument});
  table.add({"create_browser_directory", RunsOn::BlockingPool, createBrowserDirectory});
  return table;
}

}  // namespace vellux::commands
