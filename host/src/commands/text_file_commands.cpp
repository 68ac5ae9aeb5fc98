/*
 * Answers the page's document commands in one pattern: take the required arguments, stop at the
 * first that fails, call into fs/, and turn the result into an Outcome. Nothing is kept between
 * calls.
 */
#include "commands/text_file_commands.h"

#include "commands/answers.h"
#include "fs/file_operations.h"
#include "fs/safe_save.h"
#include "fs/unicode_text.h"

namespace vellux::commands {

bridge::Outcome readTextFile(const bridge::Arguments& args) {
  const auto path = args.requiredString("path");
  if (!path) return bridge::Outcome::error(path.error());
  // The limit is inclusive: a file of exactly 16,777,216 bytes opens, one byte more is refused.
  auto content = fs::readRegularFile(path.value(), kLargestOpenedFile);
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

bridge::json fileMetadataRecord(const fs::EntryMetadata& metadata) {
  bridge::json record = bridge::json::object();
  record["isDirectory"] = metadata.isDirectory;
  // Tests whether a time is present, not its value, so a file stamped exactly 1970 reports 0
  // rather than null.
  record["modifiedMs"] = metadata.modifiedMs ? bridge::json(*metadata.modifiedMs) : bridge::json(nullptr);
  // Without a recovery copy the key is absent, not null, unlike modifiedMs.
  if (metadata.recoveryPath) record["recoveryPath"] = *metadata.recoveryPath;
  return record;
}

bridge::Outcome getFileMetadata(const bridge::Arguments& args) {
  const auto path = args.requiredString("path");
  if (!path) return bridge::Outcome::error(path.error());
  const auto metadata = fs::entryMetadata(path.value());
  if (!metadata) return bridge::Outcome::error(metadata.error());
  return bridge::Outcome::value(fileMetadataRecord(metadata.value()));
}

}  // namespace vellux::commands
