#include "commands/dialog_commands.h"

#include "commands/base64_decoder.h"
#include "fs/safe_save.h"
#include "fs/unicode_text.h"

#include <utility>

namespace vellux::commands {
namespace {

FileFilter markdownSaveFilter() { return {"Markdown", {"md", "markdown"}}; }

std::optional<std::string> choose(DialogService* dialogs, const DialogRequest& request) {
  if (dialogs == nullptr) return std::nullopt;
  return dialogs->choose(request);
}

// The page keeps the chosen path to read and save again, so it must be given the path's exact bytes;
// a name that is not UTF-8 cannot travel as JSON text and is refused instead.
bridge::Outcome answerChoice(const std::optional<std::string>& chosen) {
  if (!chosen) return bridge::Outcome::null();
  if (!fs::isValidUtf8(*chosen)) return bridge::Outcome::error(fs::notUtf8PathMessage(*chosen));
  return bridge::Outcome::value(*chosen);
}

// Writes only after a path was chosen, the same safe way a save does; the answer is the path written.
// A path the page could not be given is refused before anything is written.
bridge::Outcome chooseAndWrite(DialogService* dialogs, const DialogRequest& request, std::string_view bytes) {
  const auto chosen = choose(dialogs, request);
  if (!chosen) return bridge::Outcome::null();
  if (!fs::isValidUtf8(*chosen)) return bridge::Outcome::error(fs::notUtf8PathMessage(*chosen));
  if (auto written = fs::saveFileContents(*chosen, bytes); !written) return bridge::Outcome::error(written.error());
  return bridge::Outcome::value(*chosen);
}

}  // namespace

DialogRequest openFileRequest() {
  return {DialogKind::OpenFile, "Open Markdown File", FileFilter{"Markdown", {"md", "markdown", "txt"}}, std::nullopt,
          std::nullopt};
}

DialogRequest openFolderRequest() {
  return {DialogKind::PickFolder, "Open Markdown Folder", std::nullopt, std::nullopt, std::nullopt};
}

DialogRequest saveMarkdownRequest() {
  return {DialogKind::SaveFile, "Save Markdown File", markdownSaveFilter(), std::nullopt, std::nullopt};
}

DialogRequest exportHtmlRequest(std::string suggestedName) {
  return {DialogKind::SaveFile, "Export as HTML", FileFilter{"HTML", {"html", "htm"}}, std::move(suggestedName),
          std::nullopt};
}

DialogRequest exportPdfRequest(std::string suggestedName) {
  return {DialogKind::SaveFile, "Export as PDF", FileFilter{"PDF", {"pdf"}}, std::move(suggestedName), std::nullopt};
}

bridge::Outcome openFileDialog(DialogService* dialogs, const bridge::Arguments& args) {
  auto startFolder = args.optionalString("startFolder");
  if (!startFolder) return bridge::Outcome::error(startFolder.error());
  auto request = openFileRequest();
  request.startFolder = std::move(startFolder.value());
  return answerChoice(choose(dialogs, request));
}

bridge::Outcome openFolderDialog(DialogService* dialogs, const bridge::Arguments&) {
  return answerChoice(choose(dialogs, openFolderRequest()));
}

bridge::Outcome chooseSaveFilePath(DialogService* dialogs, const bridge::Arguments&) {
  return answerChoice(choose(dialogs, saveMarkdownRequest()));
}

bridge::Outcome saveFileDialog(DialogService* dialogs, const bridge::Arguments& args) {
  const auto content = args.requiredString("content");
  if (!content) return bridge::Outcome::error(content.error());
  return chooseAndWrite(dialogs, saveMarkdownRequest(), content.value());
}

bridge::Outcome saveHtmlFileDialog(DialogService* dialogs, const bridge::Arguments& args) {
  const auto content = args.requiredString("content");
  if (!content) return bridge::Outcome::error(content.error());
  const auto suggested = args.requiredString("suggestedFileName");
  if (!suggested) return bridge::Outcome::error(suggested.error());
  return chooseAndWrite(dialogs, exportHtmlRequest(suggested.value()), content.value());
}

bridge::Outcome savePdfFileDialog(DialogService* dialogs, const bridge::Arguments& args) {
  const auto payload = args.requiredString("pdfBase64");
  if (!payload) return bridge::Outcome::error(payload.error());
  const auto suggested = args.requiredString("suggestedFileName");
  if (!suggested) return bridge::Outcome::error(suggested.error());
  // Undecodable bytes are refused before any dialog is shown.
  const auto bytes = decodeBase64(payload.value());
  if (!bytes) return bridge::Outcome::error("Invalid PDF payload: " + bytes.error());
  return chooseAndWrite(dialogs, exportPdfRequest(suggested.value()), bytes.value());
}

}  // namespace vellux::commands
