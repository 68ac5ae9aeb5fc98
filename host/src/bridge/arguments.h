#pragma once
// Reads a request's named arguments from the page's argument record, with the bridge's own error
// sentences for a missing key or a value of the wrong JSON type.

#include "bridge/outcome.h"
#include "common/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace vellux::bridge {

// The argument record of one request, read by key.
class Arguments {
 public:
  Arguments(std::string command, json record);

  const std::string& command() const { return command_; }

  // A required string; a missing key or null is "missing required key".
  Result<std::string> requiredString(std::string_view key) const;
  // A string or null; a missing key means null.
  Result<std::optional<std::string>> optionalString(std::string_view key) const;
  // True only for a JSON true; a missing key or any other value is false.
  bool flag(std::string_view key) const;
  // The value as it came, null when the key is missing.
  json value(std::string_view key) const;

 private:
  std::string prefix(std::string_view key) const;

  std::string command_;
  json record_;
};

// How the JSON reader describes a value that is not of the expected kind,
// e.g. "invalid type: integer `5`, expected a string".
std::string describeTypeMismatch(const json& value, std::string_view expected);

}  // namespace vellux::bridge
