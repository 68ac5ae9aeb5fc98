#pragma once
// Turning a command's result into the one answer the page receives.

#include "bridge/outcome.h"
#include "common/result.h"

#include <string>

namespace vellux::commands {

inline bridge::Outcome answerNull(const Status& status) {
  return status.ok() ? bridge::Outcome::null() : bridge::Outcome::error(status.error());
}

inline bridge::Outcome answerText(const Result<std::string>& text) {
  return text.ok() ? bridge::Outcome::value(text.value()) : bridge::Outcome::error(text.error());
}

}  // namespace vellux::commands
