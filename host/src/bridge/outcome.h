#pragma once
// One answer to the page: a JSON result, or one error sentence shown to the user unchanged.

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace vellux::bridge {

using json = nlohmann::ordered_json;

// Made only through its factories: a value, null or an error sentence.
class [[nodiscard]] Outcome {
 public:
  static Outcome value(json result) { return Outcome{true, std::move(result), {}}; }
  static Outcome null() { return Outcome{true, nullptr, {}}; }
  static Outcome error(std::string message) { return Outcome{false, nullptr, std::move(message)}; }

  bool ok() const { return ok_; }
  const json& result() const { return result_; }
  const std::string& message() const { return message_; }

  // The text sent to the page: {"ok":true,"value":…} or {"ok":false,"error":"…"}.
  json toReply() const {
    json reply = json::object();
    reply["ok"] = ok_;
    if (ok_) reply["value"] = result_;
    else reply["error"] = message_;
    return reply;
  }

 private:
  explicit Outcome(bool ok, json result, std::string message)
      : ok_(ok), result_(std::move(result)), message_(std::move(message)) {}

  bool ok_;
  json result_;
  std::string message_;
};

}  // namespace vellux::bridge
