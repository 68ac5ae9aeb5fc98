#pragma once
// One request from the page as the relay sends it: {"id": …, "cmd": "name", "args": {…}}.

#include "bridge/outcome.h"
#include "common/result.h"

#include <string>
#include <string_view>

namespace vellux::bridge {

inline constexpr const char* kNotARequest = "The request is not a valid command request.";

// A request taken apart: the id its answer carries back, the command's name and its argument record.
struct Request {
  json id;
  std::string command;
  json args;
};

// The request in `text`, or kNotARequest when it is not JSON or names no command. A missing id is
// null and missing arguments are an empty record.
Result<Request> parseRequest(std::string_view text);

}  // namespace vellux::bridge
