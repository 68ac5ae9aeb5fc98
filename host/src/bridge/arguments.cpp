/*
 * Looks up one request's arguments by key and turns a missing or mistyped value into an error
 * sentence. The string readers return a Result whose failure starts with prefix, which names the
 * key and the command, and describeTypeMismatch words the rest. flag and value never fail; they
 * fall back to false and null.
 */
#include "bridge/arguments.h"

#include <utility>

namespace vellux::bridge {

// A record that is not a JSON object is replaced by an empty one, so the lookups below can rely on
// an object and report keys as missing.
Arguments::Arguments(std::string command, json record)
    : command_(std::move(command)), record_(record.is_object() ? std::move(record) : json::object()) {}

std::string Arguments::prefix(std::string_view key) const {
  return "invalid args `" + std::string(key) + "` for command `" + command_ + "`: ";
}

Result<std::string> Arguments::requiredString(std::string_view key) const {
  const auto found = record_.find(std::string(key));
  if (found == record_.end() || found->is_null()) {
    return failure(prefix(key) + "command " + command_ + " missing required key " + std::string(key));
  }
  if (!found->is_string()) return failure(prefix(key) + describeTypeMismatch(*found, "a string"));
  return success(found->get<std::string>());
}

// Only absence and null give the empty optional; a value of another type is still an error, not
// treated as missing.
Result<std::optional<std::string>> Arguments::optionalString(std::string_view key) const {
  const auto found = record_.find(std::string(key));
  if (found == record_.end() || found->is_null()) return success(std::optional<std::string>{});
  if (!found->is_string()) return failure(prefix(key) + describeTypeMismatch(*found, "a string"));
  return success(std::optional<std::string>{found->get<std::string>()});
}

bool Arguments::flag(std::string_view key) const {
  const auto found = record_.find(std::string(key));
  // The type is checked before get<bool>, which throws on a value that is not a boolean.
  return found != record_.end() && found->is_boolean() && found->get<bool>();
}

json Arguments::value(std::string_view key) const {
  const auto found = record_.find(std::string(key));
  return found == record_.end() ? json() : *found;
}

std::string describeTypeMismatch(const json& value, std::string_view expected) {
  std::string found;
  switch (value.type()) {
    case json::value_t::null: found = "null"; break;
    case json::value_t::boolean: found = std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`"; break;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: found = "integer `" + value.dump() + "`"; break;
    case json::value_t::number_float: found = "floating point `" + value.dump() + "`"; break;
    // dump adds the JSON quotation marks and escapes, so the text abc appears as string "abc".
    case json::value_t::string: found = "string " + value.dump(); break;
    case json::value_t::array: found = "sequence"; break;
    case json::value_t::object: found = "map"; break;
    default: found = "value"; break;
  }
  return "invalid type: " + found + ", expected " + std::string(expected);
}

}  // namespace vellux::bridge
