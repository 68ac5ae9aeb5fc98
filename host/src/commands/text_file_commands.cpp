#include "commands/text_file_commands.h"

#include "commands/answers.h"
#include "fs/file_system.h"
#include "fs/safe_save.h"
#include "fs/unicode_text.h"

#include <fcntl.h>

namespace vellux::commands {

bridge::Outcome readTextFile(const bridge::Arguments& args) {
  const auto path = args.requiredString("path");
  if (!path) return bridge::Outcome::error(path.error());
  // O_NONBLOCK: a pipe without a writer reads as empty instead of holding the worker forever.
  auto opened = fs::openFile(path.value(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!opened) return bridge::Outcome::error(opened.error());
  auto content = fs::readToEnd(opened.value().get());
  if (!content) return bridge::Outcome::error(content.error());
  if (!fs::isValidUtf8(content.value())) return bridge::Outcome::error(fs::kInvalidUtf8);
  return bridge::Outcome::value(std::move(content).value());
}

bridge::Outcome saveTextFile(const bridge::Arguments& args) {
  const auto path = args.requiredString("path");
  if (!path) return bridge::Outcome::error(path.error());
  const auto content = args.requiredString("content");
  if (!content) return bridge::Outcome::error(content.error());
  return answerNull(fs::saveFileContents(path.value(), content.value()));
}

bridge::json fileMetadataRecord(const struct stat& info) {
  bridge::json record = bridge::json::object();
  record["isDirectory"] = S_ISDIR(info.st_mode);
  if (info.st_mtim.tv_sec < 0) {
    record["modifiedMs"] = nullptr;
  } else {
    record["modifiedMs"] = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
  }
  return record;
}

bridge::Outcome getFileMetadata(const bridge::Arguments& args) {
  const auto path = args.requiredString("path");
  if (!path) return bridge::Outcome::error(path.error());
  const auto info = fs::entryInfo(path.value(), fs::Links::Follow);
  if (!info) return bridge::Outcome::error(info.error());
  return bridge::Outcome::value(fileMetadataRecord(info.value()));
}

}  // namespace vellux::commands
